// The ads controller over scripted networks: the first-launch grace period, cooldowns in game
// time against banner waits in real time, the banner fallback both ways, rewarded outcomes
// delivered once, Russian devices, the single instance, answers after it is gone, and the
// time scale kept across a full-screen advert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ads/AdsController.h"
#include "app/ads/SecondaryAdsWrapper.h"
#include "common/FakeAds.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/store/SettingsStore.h"

namespace app::Ads {
namespace {

using adsdk::test::FakePrimaryAd;
using adsdk::test::FakePrimarySdk;
using adsdk::test::FakeSecondarySdk;
using adsdk::test::PrimaryKind;
using adsdk::test::WithAds;

// Steps an ads controller through a World frame by frame, with scripted fakes standing for both
// advert networks. A test triggers the networks' answers, runs some frames, then reads back what
// the fakes, the settings store and the log recorded. The fixture holds one world with those
// parts; tests that loop over cases build a world per case, so no timer or advert carries over.
// Order matters: ids, stored values and language go in before the first frame, where start-up
// reads them, and the fake adverts are fetched after it. The cooldown lengths can still be changed
// after start-up, because a timer takes its length when it is restarted.
constexpr float kFrame = 1.f / 60;

class AdsControllerTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakePrimarySdk> primary = std::make_shared<FakePrimarySdk>();
  std::shared_ptr<FakeSecondarySdk> secondary = std::make_shared<FakeSecondarySdk>();
  std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
  // Must stay below the fakes and the store: members initialise in declaration order, so a world
  // declared first would be built from null pointers.
  engine::World world{WithAds({.store = store}, primary, secondary)};
  engine::LogCapture log;
  std::vector<ShowResult> results;

  // A controller with ids of its own, as a scene places it; not yet started.
  AdsController& Place(const std::string& name = "ads") {
    // The ids are filled in after the component is added and are read in the first frame, so a
    // test can still change one between Place() and the first step.
    auto& c = world.CreateObject(name).AddComponent<AdsController>();
    c.bannerId = "banner-unit";
    c.interId = "inter-unit";
    c.rewardId = "reward-unit";
    c.secondaryAdsId = "game-7";
    return c;
  }
  // Placed and through its first frame.
  AdsController& Started() {
    AdsController& c = Place();
    world.Step(kFrame);
    return c;
  }
  // Has to run before the controller starts. The value 1 is what the controller itself stores once
  // the first launch's ad-free period ends.
  void LaterLaunch() { store->SetInt("first_launch", 1); }
  // The secondary network up, with its banner and interstitial ready at once.
  void SecondaryReady() {
    secondary->initialized = true;
    // These flags are enough for the fallback banner. A test that wants the secondary interstitial
    // also calls CompleteInit and then AnswerLoaded.
    secondary->bannerLoaded = true;
  }
  // Time moves in whole frames of 1/60 s, so the tests check about 0.1 s before and after a limit
  // instead of exactly on it.
  void Seconds(float s) { world.RunFor(s, kFrame); }
  std::function<void(ShowResult)> Record() {
    // Appends instead of overwriting, so an outcome delivered twice shows up as a second element.
    return [this](ShowResult r) { results.push_back(r); };
  }
  std::vector<std::string> Errors() const { return log.Texts(engine::LogLevel::Error); }
};

TEST_F(AdsControllerTest, StartUpInitialisesTheSecondaryNetworkAndAsksForTheThreePrimaryAdverts) {
  Place();
  EXPECT_TRUE(secondary->initGameIds.empty()) << "nothing before the first frame";
  world.Step(kFrame);
  EXPECT_EQ(secondary->initGameIds, std::vector<std::string>{"game-7"});
  EXPECT_EQ(secondary->initTestModes, std::vector<bool>{false});
  ASSERT_NE(primary->Banner(), nullptr);
  EXPECT_EQ(primary->Banner()->adUnitId, "banner-unit");
  EXPECT_EQ(primary->Banner()->size, adsdk::AdSize::SmartBanner);
  EXPECT_EQ(primary->Banner()->position, adsdk::AdPosition::Bottom);
  EXPECT_EQ(primary->Interstitial()->adUnitId, "inter-unit");
  EXPECT_EQ(primary->Rewarded()->adUnitId, "reward-unit");
  for (PrimaryKind kind : {PrimaryKind::Banner, PrimaryKind::Interstitial, PrimaryKind::Rewarded})
    EXPECT_EQ(primary->Last(kind)->Loads(), 1);
  // The line carries all four ids from Place(); changing one there means changing it here.
  EXPECT_TRUE(log.Has(engine::LogLevel::Info,
                      "Реклама: bannerId <b>banner-unit</b> interId <b>inter-unit</b> rewardId <b>reward-unit</b> "
                      "secondaryAdsId <b>game-7</b>"));
}

TEST_F(AdsControllerTest, TheSecondaryNetworksStartLoadsItsTwoPlacementsOrIsOnlyLogged) {
  Started();
  secondary->FailInit(adsdk::InitializationError::AdBlockerDetected, "blocked <b>here</b>");
  // In text that comes from the network each "<" is written as \x3c while ">" stays, so the
  // message cannot add bold tags of its own to the log line.
  EXPECT_TRUE(log.Has(engine::LogLevel::Info,
                      "Secondary ads initialization failed: AdBlockerDetected - blocked \\x3cb>here\\x3c/b>"));
  EXPECT_TRUE(secondary->loads.empty()) << "no retry, nothing loaded";
  // Completes after a failure on purpose: the failure leaves the listener in place, and a later
  // success still loads both placements.
  secondary->CompleteInit();
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Secondary ads initialization complete."));
  EXPECT_EQ(secondary->loads, (std::vector<std::string>{"Android_Interstitial", "Android_Rewarded"}));
}

TEST_F(AdsControllerTest, OnTheFirstLaunchNoInterstitialShowsUntilTheAdFreePeriodEndsThenTheFlagIsStored) {
  AdsController& c = Started();
  // Set to 5 to prove that the first launch ignores it: the gate stays shut at 19.9 s and opens by
  // 20.1 s.
  c.timeoutAds = 5;
  // The advert is ready from the start, so the zero shows below come from the closed gate and not
  // from a missing advert.
  primary->Interstitial()->FinishLoad();
  EXPECT_TRUE(c.IsFirstLaunch());
  EXPECT_FALSE(c.IsTimeout());
  AdsController::ShowInterstitial();
  Seconds(19.9f);
  AdsController::ShowInterstitial();
  EXPECT_EQ(primary->Interstitial()->Shows(), 0);
  EXPECT_FALSE(store->HasKey("first_launch"));
  Seconds(0.2f);
  EXPECT_TRUE(c.IsTimeout());
  EXPECT_FALSE(c.IsFirstLaunch());
  // The flag is stored when the period runs out; no interstitial has been shown yet at this point.
  EXPECT_EQ(store->GetInt("first_launch", 0), 1);
  AdsController::ShowInterstitial();
  EXPECT_EQ(primary->Interstitial()->Shows(), 1);
  // The show above restarted the timer, now with timeoutAds: closed after 4.9 s, open after 5.1 s.
  Seconds(4.9f);
  EXPECT_FALSE(c.IsTimeout());
  Seconds(0.2f);
  EXPECT_TRUE(c.IsTimeout()) << "after the first launch the cooldown is timeoutAds";
}

TEST_F(AdsControllerTest, OnALaterLaunchTheFirstScreenChangeMayShowAnInterstitial) {
  LaterLaunch();
  AdsController& c = Started();
  EXPECT_FALSE(c.IsFirstLaunch());
  // With the flag stored the gate is open from the first frame, with no cooldown to sit through.
  EXPECT_TRUE(c.IsTimeout());
  primary->Interstitial()->FinishLoad();
  AdsController::ShowInterstitial();
  EXPECT_EQ(primary->Interstitial()->Shows(), 1);
  // Showing the advert closes the gate again and starts the cooldown.
  EXPECT_FALSE(c.IsTimeout());
}

TEST_F(AdsControllerTest, EachCooldownLastsItsOwnGameTime) {
  struct Case {
    const char* name;
    bool firstLaunch;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*restart)(AdsController&);
    float seconds;
  };
  // The last column is the expected wait: timeoutAds (5) or delayAfterRewardAds (7) on a later
  // launch, and 20 for both timers on the first one, whatever those two fields say.
  const Case cases[] = {
      {"interstitial", false, [](AdsController& c) { c.RestartTimerInterstitialAd(); }, 5},
      {"after a reward", false, [](AdsController& c) { c.RestartTimerRewardAd(); }, 7},
      {"interstitial, first launch", true, [](AdsController& c) { c.RestartTimerInterstitialAd(); }, 20},
      {"after a reward, first launch", true, [](AdsController& c) { c.RestartTimerRewardAd(); }, 20},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::World w{
        WithAds({.store = store}, std::make_shared<FakePrimarySdk>(), std::make_shared<FakeSecondarySdk>())};
    // The store is shared by all the cases, so each one sets its launch state itself; a flag left
    // by the case before would turn a first launch into a later one.
    if (k.firstLaunch)
      store->DeleteAll();
    else
      LaterLaunch();
    auto& c = w.CreateObject("ads").AddComponent<AdsController>();
    c.timeoutAds = 5;
    c.delayAfterRewardAds = 7;
    w.Step(kFrame);
    k.restart(c);
    EXPECT_FALSE(c.IsTimeout());
    // For the reward delay of 7 s this checks at 6.9 s, then at 7.1 s.
    w.RunFor(k.seconds - 0.1f, kFrame);
    EXPECT_FALSE(c.IsTimeout());
    w.RunFor(0.2f, kFrame);
    EXPECT_TRUE(c.IsTimeout());
  }
}

TEST_F(AdsControllerTest, ARestartedInterstitialTimerLeavesARunningRewardDelayAndTheFirstToEndOpensTheGate) {
  LaterLaunch();
  AdsController& c = Started();
  c.timeoutAds = 10;
  c.delayAfterRewardAds = 4;
  c.RestartTimerRewardAd();
  Seconds(1);
  // The reward delay ends 4 s after the start and this timer 11 s after it (1 + 10). The gate is
  // open at 4.1 s, so restarting one timer neither stops nor extends the other.
  c.RestartTimerInterstitialAd();
  Seconds(3.1f);
  EXPECT_TRUE(c.IsTimeout()) << "the reward delay ended first";
}

TEST_F(AdsControllerTest, ACallDuringTheCooldownChangesNothingAndOneAfterItRestartsItEvenWithNothingToShow) {
  LaterLaunch();
  AdsController& c = Started();
  c.timeoutAds = 20;
  AdsController::ShowInterstitial();  // nothing loaded anywhere: nothing shown, the cooldown starts
  EXPECT_FALSE(c.IsTimeout());
  Seconds(10);
  // Loaded now, so only the running cooldown can be what holds back the next call.
  primary->Interstitial()->FinishLoad();
  AdsController::ShowInterstitial();
  EXPECT_EQ(primary->Interstitial()->Shows(), 0);
  // 20.1 s after the first call. Had the call at 10 s restarted the cooldown, the gate would stay
  // shut until 30 s.
  Seconds(10.1f);
  EXPECT_TRUE(c.IsTimeout()) << "the cooldown was not restarted by the call during it";
  primary->Interstitial()->SetLoaded(false);
  SecondaryReady();
  // Completion comes before the answer because it is what makes the controller ask for the
  // placements.
  secondary->CompleteInit();
  secondary->AnswerLoaded("Android_Interstitial");
  AdsController::ShowInterstitial();
  EXPECT_EQ(secondary->shows, std::vector<std::string>{"Android_Interstitial"}) << "the secondary one stands in";
  EXPECT_FALSE(c.IsTimeout());
}

TEST_F(AdsControllerTest, AtTimeScaleZeroTheCooldownStandsStillWhileTheBannerWaitsRunOn) {
  LaterLaunch();
  AdsController& c = Started();
  SecondaryReady();
  AdsController::ShowInterstitial();
  world.GetClock().timeScale = 0;  // a popup is open
  // The fallback is due at 20.5 s: 20 s of silence from the primary banner, then half a second. So
  // nothing shows at 20.4 s, and the banner is up by 20.6 s.
  Seconds(20.4f);
  EXPECT_TRUE(secondary->bannerShows.empty());
  Seconds(0.2f);
  EXPECT_EQ(secondary->bannerShows, std::vector<std::string>{"Android_Banner"})
      << "the primary banner's silence and the half second are real time";
  EXPECT_FALSE(primary->Banner()->Visible());
  Seconds(60);
  EXPECT_FALSE(c.IsTimeout()) << "game time stood still";
  world.GetClock().timeScale = 1;
  // The more than 80 s spent at scale zero count for nothing; the cooldown needs its full length
  // after the scale returns to 1.
  Seconds(20.1f);
  EXPECT_TRUE(c.IsTimeout());
}

TEST_F(AdsControllerTest, ThePrimaryBannersAnswerDecidesWhichBannerStands) {
  struct Case {
    const char* name;
    float answerAt;  // seconds after start-up
    bool loads;
    float secondaryAt;  // when the secondary banner shows; negative: never
  };
  // A failure brings the fallback half a second later, 1 + 0.5 = 1.5 s. Silence brings it after
  // the full wait, 20 + 0.5 = 20.5 s; its answer time of 1000 lies beyond the 30 s run and never
  // comes.
  const Case cases[] = {
      {"loaded in time", 1, true, -1},
      {"failed", 1, false, 1.5f},
      {"silent", 1000, false, 20.5f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto p = std::make_shared<FakePrimarySdk>();
    auto s = std::make_shared<FakeSecondarySdk>();
    s->initialized = s->bannerLoaded = true;
    engine::World w{WithAds({}, p, s)};
    w.CreateObject("ads").AddComponent<AdsController>();
    w.Step(kFrame);
    // Negative means not seen yet; the loop below keeps the first time it sees a show.
    double shownAt = -1;
    while (w.GetClock().realtime < 30) {
      // The window is one frame wide, so that the answer is given once and not again in the frames
      // after it.
      if (w.GetClock().realtime >= k.answerAt && w.GetClock().realtime < k.answerAt + kFrame)
        k.loads ? p->Banner()->FinishLoad() : p->Banner()->FailLoad();
      w.Step(kFrame);
      if (shownAt < 0 && !s->bannerShows.empty()) shownAt = w.GetClock().realtime;
    }
    if (k.secondaryAt < 0) {
      EXPECT_TRUE(s->bannerShows.empty());
      EXPECT_EQ(s->bannerHides, std::vector<bool>{false}) << "the secondary banner is hidden, not destroyed";
      EXPECT_TRUE(p->Banner()->Visible());
    } else {
      // Three frames, 0.05 s, of tolerance cover the whole-frame steps and the loop noticing the
      // show only after a step.
      EXPECT_NEAR(shownAt, k.secondaryAt, 3 * kFrame);
      EXPECT_EQ(s->bannerShows.size(), 1u);
      EXPECT_FALSE(p->Banner()->Visible()) << "the primary view is hidden under the fallback";
    }
  }
}

TEST_F(AdsControllerTest, APrimaryBannerThatLoadsAfterTheWaitTakesThePlaceOfTheSecondaryOne) {
  Started();
  SecondaryReady();
  // Past the 20.5 s at which the fallback shows, so the secondary banner is up and the primary
  // view hidden before the late answer comes.
  Seconds(21);
  ASSERT_EQ(secondary->bannerShows.size(), 1u);
  ASSERT_FALSE(primary->Banner()->Visible());
  primary->Banner()->FinishLoad();
  // The late answer takes effect in the frame loop, so a frame has to pass before the two banners
  // are checked.
  world.Step(kFrame);
  EXPECT_EQ(secondary->bannerHides, std::vector<bool>{false});
  EXPECT_FALSE(secondary->bannerVisible);
  EXPECT_TRUE(primary->Banner()->Visible()) << "the view the fallback hid is shown again";
  // Longer than a whole wait plus the half second, so a leftover timer would bring the secondary
  // banner back here.
  Seconds(30);
  EXPECT_EQ(secondary->bannerShows.size(), 1u);
}

TEST_F(AdsControllerTest, APrimaryBannerThatLoadsDuringTheFallbacksHalfSecondKeepsTheSecondaryOneAway) {
  Started();
  SecondaryReady();
  Seconds(20.2f);  // the wait is over; the secondary banner is due 0.5 s later
  // Falls between 20 s, when the wait ends, and 20.5 s, when the secondary banner is due; the show
  // already pending has to be dropped.
  primary->Banner()->FinishLoad();
  Seconds(2);
  EXPECT_TRUE(secondary->bannerShows.empty());
  EXPECT_TRUE(primary->Banner()->Visible());
}

TEST_F(AdsControllerTest, EachRewardedOutcomeIsDeliveredOnceAtTheEndOfItsFrameAndTheAdvertLoadsAgain) {
  struct Case {
    const char* name;
    bool loaded;
    std::vector<const char*> events;  // one entry a frame: "earn", "close", "earn+close"
    ShowResult result;
  };
  const Case cases[] = {
      {"earned, then closed", true, {"earn", "close"}, ShowResult::Finished},
      {"earned and closed in one frame", true, {"earn+close"}, ShowResult::Finished},
      {"closed without the reward", true, {"close"}, ShowResult::Skipped},
      {"nothing loaded", false, {}, ShowResult::Failed},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto p = std::make_shared<FakePrimarySdk>();
    engine::World w{WithAds({}, p, std::make_shared<FakeSecondarySdk>())};
    w.CreateObject("ads").AddComponent<AdsController>();
    w.Step(kFrame);
    std::shared_ptr<FakePrimaryAd> ad = p->Rewarded();
    if (k.loaded) ad->FinishLoad();
    EXPECT_EQ(AdsController::isRewardLoaded(), k.loaded);
    std::vector<ShowResult> got;
    AdsController::ShowReward([&](ShowResult r) { got.push_back(r); });
    EXPECT_EQ(ad->Shows(), k.loaded ? 1 : 0);
    EXPECT_TRUE(got.empty()) << "never at once";
    for (const char* e : k.events) {
      // Made a string so that the comparisons below look at the text; comparing the raw pointers
      // would not.
      const std::string ev = e;
      // "earn+close" passes both tests, so the advert earns first and closes second within one
      // frame.
      if (ev != "close") ad->EarnReward();
      if (ev != "earn") ad->Close();
      w.Step(kFrame);
    }
    // The case with nothing loaded has no events and so no frame yet; its Failed arrives in this
    // one. The 30 frames after it would show a second delivery.
    w.Step(kFrame);
    for (int i = 0; i < 30; ++i) w.Step(kFrame);
    EXPECT_EQ(got, std::vector<ShowResult>{k.result});
    // One load at start-up and one after the outcome. This holds for the failed request too, which
    // asks for the advert again.
    EXPECT_EQ(ad->Loads(), 2) << "the same advert is loaded again";
    EXPECT_EQ(p->Created(PrimaryKind::Rewarded).size(), 1u);
  }
}

TEST_F(AdsControllerTest, TheRewardArrivesWithinTheFrameItIsEarnedInEvenBeforeTheAdvertCloses) {
  Started();
  primary->Rewarded()->FinishLoad();
  AdsController::ShowReward(Record());
  world.Step(kFrame);
  primary->Rewarded()->EarnReward();
  // Earning happens between frames and must not run the callback from inside the network's
  // handler; the next step delivers it.
  EXPECT_TRUE(results.empty());
  world.Step(kFrame);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

TEST_F(AdsControllerTest, OfTwoRewardRequestsInOneFrameOnlyTheLaterIsAnsweredAndOnlyOnce) {
  Started();
  std::vector<ShowResult> first;
  // Nothing is loaded, so both requests would fail. The second takes the first one's place, and
  // the first callback is never run.
  AdsController::ShowReward([&](ShowResult r) { first.push_back(r); });
  AdsController::ShowReward(Record());
  // A full second, 60 frames, leaves room for a late or repeated answer to show itself.
  Seconds(1);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
}

TEST_F(AdsControllerTest, AClosedPrimaryInterstitialIsReplacedByANewOneInTheFrameLoop) {
  LaterLaunch();
  Started();
  // Kept in a variable because Interstitial() gives the new advert once this one is replaced.
  std::shared_ptr<FakePrimaryAd> first = primary->Interstitial();
  first->FinishLoad();
  AdsController::ShowInterstitial();
  ASSERT_EQ(first->Shows(), 1);
  first->Close();
  EXPECT_EQ(primary->Created(PrimaryKind::Interstitial).size(), 1u) << "not from inside the network's handler";
  world.Step(kFrame);
  // Unlike the rewarded advert, which loads again as the same object, a closed interstitial is
  // destroyed and a new one made with the same unit id.
  const auto all = primary->Created(PrimaryKind::Interstitial);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(first->Destroyed());
  EXPECT_EQ(all[1]->adUnitId, "inter-unit");
  EXPECT_EQ(all[1]->Loads(), 1);
}

TEST_F(AdsControllerTest, DisableAdsDropsThePrimaryBannerAndInterstitialAndLeavesTheRest) {
  LaterLaunch();
  AdsController& c = Started();
  primary->Rewarded()->FinishLoad();
  primary->Interstitial()->FinishLoad();
  // Taken before the call so the two adverts can still be asked about after the controller has
  // dropped them.
  std::shared_ptr<FakePrimaryAd> banner = primary->Banner(), inter = primary->Interstitial();
  AdsController::DisableAds();
  EXPECT_TRUE(banner->Destroyed());
  EXPECT_TRUE(inter->Destroyed());
  EXPECT_FALSE(primary->Rewarded()->Destroyed());
  EXPECT_TRUE(AdsController::isRewardLoaded());
  // Only the primary interstitial is gone: the next call falls through to the secondary one and
  // still starts the cooldown.
  secondary->CompleteInit();
  secondary->AnswerLoaded("Android_Interstitial");
  AdsController::ShowInterstitial();
  EXPECT_EQ(secondary->shows, std::vector<std::string>{"Android_Interstitial"});
  EXPECT_FALSE(c.IsTimeout());
}

TEST_F(AdsControllerTest, ARussianDeviceNeverAsksForThePrimaryBannerNorShowsThePrimaryInterstitial) {
  // Both the bare language code and a full locale name must count as Russian.
  for (const char* lang : {"ru", "ru_RU.UTF-8"}) {
    SCOPED_TRACE(lang);
    auto p = std::make_shared<FakePrimarySdk>();
    auto s = std::make_shared<FakeSecondarySdk>();
    s->initialized = s->bannerLoaded = true;
    store->SetInt("first_launch", 1);
    engine::World w{WithAds({.store = store}, p, s)};
    // Set before the controller starts, because start-up decides from it whether to ask for the
    // primary banner.
    device::SystemLanguage::Of(w).Set(lang);  // as --lang ru sets it
    w.CreateObject("ads").AddComponent<AdsController>();
    w.Step(kFrame);
    EXPECT_TRUE(p->Created(PrimaryKind::Banner).empty());
    // With no primary banner to wait for, the 20 s are skipped and only the half second remains:
    // nothing at 0.4 s, shown by 0.6 s.
    w.RunFor(0.4f, kFrame);
    EXPECT_TRUE(s->bannerShows.empty());
    w.RunFor(0.2f, kFrame);
    EXPECT_EQ(s->bannerShows, std::vector<std::string>{"Android_Banner"});
    ASSERT_NE(p->Interstitial(), nullptr) << "the primary full-screen adverts are still loaded";
    EXPECT_EQ(p->Interstitial()->Loads(), 1);
    EXPECT_EQ(p->Rewarded()->Loads(), 1);
    // The primary interstitial is ready, so it is the language and not a missing advert that sends
    // the show to the secondary network.
    p->Interstitial()->FinishLoad();
    s->CompleteInit();
    s->AnswerLoaded("Android_Interstitial");
    AdsController::ShowInterstitial();
    EXPECT_EQ(p->Interstitial()->Shows(), 0);
    EXPECT_EQ(s->shows, std::vector<std::string>{"Android_Interstitial"});
  }
}

TEST_F(AdsControllerTest, ASecondControllerDestroysItselfAndTheFirstSurvivesSceneLoads) {
  LaterLaunch();
  // The new scene places a controller of its own, as happens when a scene containing one is loaded
  // again.
  world.RegisterScene("next", [this](engine::World&) { Place("ads again"); });
  AdsController& first = Started();
  EXPECT_EQ(AdsController::instance(), &first);
  // Living in the persistent scene is what carries the first controller through LoadScene.
  EXPECT_EQ(first.Owner().GetScene(), &world.PersistentScene());
  world.LoadScene("next");
  // Two frames let the scene load and the copy remove itself before the counting starts.
  world.Step(kFrame);
  world.Step(kFrame);
  EXPECT_EQ(AdsController::instance(), &first);
  EXPECT_EQ(world.FindAll<AdsController>().size(), 1u);
  EXPECT_EQ(secondary->initGameIds.size(), 1u) << "the copy started nothing";
  EXPECT_EQ(primary->Created(PrimaryKind::Banner).size(), 1u);
  primary->Interstitial()->FinishLoad();
  AdsController::ShowInterstitial();
  EXPECT_EQ(primary->Interstitial()->Shows(), 1) << "the first keeps running";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(AdsControllerTest, AnswersAfterTheControllerIsGoneAreDroppedAndStaticCallsAreRefused) {
  AdsController& c = Started();
  // These pointers keep the fake adverts alive after the controller, so that answers can still be
  // sent to them.
  std::shared_ptr<FakePrimaryAd> banner = primary->Banner(), inter = primary->Interstitial(),
                                 reward = primary->Rewarded();
  reward->FinishLoad();
  // Leaves a request open when the controller goes; its callback must never run.
  AdsController::ShowReward(Record());
  world.Destroy(c.Owner());
  world.Step(kFrame);
  EXPECT_EQ(AdsController::instance(), nullptr);
  for (const auto& ad : {banner, inter, reward}) EXPECT_TRUE(ad->Destroyed());
  // False means that no handler took the answer.
  EXPECT_FALSE(banner->FinishLoad());
  EXPECT_FALSE(reward->EarnReward());
  EXPECT_FALSE(reward->Close());
  EXPECT_FALSE(secondary->CompleteInit()) << "the network's listener went with the controller";
  EXPECT_TRUE(secondary->loads.empty());
  // Longer than the 20.5 s after which the fallback banner would show, so a surviving timer would
  // be caught.
  Seconds(25);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(secondary->bannerShows.empty());

  // Clears the earlier lines so that the errors below are exactly the four refusals, in call
  // order.
  log.Clear();
  AdsController::ShowInterstitial();
  EXPECT_FALSE(AdsController::isRewardLoaded());
  AdsController::DisableAds();
  AdsController::ShowReward(Record());
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Нет контроллера рекламы <b>AdsController</b>: <b>ShowInterstitial</b> не выполнен",
                          "Нет контроллера рекламы <b>AdsController</b>: <b>isRewardLoaded</b> не выполнен",
                          "Нет контроллера рекламы <b>AdsController</b>: <b>DisableAds</b> не выполнен",
                          "Нет контроллера рекламы <b>AdsController</b>: <b>ShowReward</b> не выполнен"}));
  EXPECT_TRUE(results.empty()) << "answered later, as a missing advert is";
  // Even with no controller a reward request is answered, as Failed and a frame later, so its
  // caller is not left waiting.
  world.Step(kFrame);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
}

TEST_F(AdsControllerTest, TheTimeScaleLostWithTheFocusComesBackWithIt) {
  Started();
  world.GetClock().timeScale = 0.25f;
  world.SetFocus(false);  // a full-screen advert takes the focus
  // A change made while the focus is away is discarded: 0.25, saved when the focus was lost, comes
  // back, not 3.
  world.GetClock().timeScale = 3;
  world.SetFocus(true);
  EXPECT_EQ(world.GetClock().timeScale, 0.25f);
  EXPECT_EQ(AdsController::timeScaleSave, 0.25f);
}

TEST_F(AdsControllerTest, AnEmptyBuildValueIsLoggedAndTheRestStillStarts) {
  AdsController& c = Place();
  // Emptied before the first frame, where the check runs; the error names the field, and the
  // banner and the secondary network start all the same.
  c.rewardId.clear();
  world.Step(kFrame);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Пустое значение сборки <b>rewardId</b>: реклама не загрузится"});
  EXPECT_EQ(primary->Banner()->Loads(), 1);
  EXPECT_EQ(secondary->initGameIds.size(), 1u);
}

TEST(AddAdsController, PlacesOneControllerWithTheBuildSettingsAndLogsThemOnce) {
  auto primary = std::make_shared<FakePrimarySdk>();
  // Needs the real asset folder, because the ids expected below come from the build settings
  // stored there and not from the test.
  engine::World world{WithAds({.assetRoots = {LIGHTER_ASSETS_DIR}}, primary, std::make_shared<FakeSecondarySdk>())};
  engine::LogCapture log;
  AdsController& c = AddAdsController(world);
  world.Step(kFrame);
  world.Step(kFrame);
  EXPECT_EQ(AdsController::instance(), &c);
  EXPECT_EQ(c.Owner().GetScene(), &world.PersistentScene());
  EXPECT_EQ(primary->Banner()->adUnitId, "fake-banner-unit");
  EXPECT_EQ(primary->Interstitial()->adUnitId, "fake-interstitial-unit");
  EXPECT_EQ(primary->Rewarded()->adUnitId, "fake-rewarded-unit");
  // Compares addresses: the second call must return the same controller and not an equal one.
  EXPECT_EQ(&AddAdsController(world), &c) << "a second placing answers the living one";
  world.Step(kFrame);
  EXPECT_EQ(world.FindAll<AdsController>().size(), 1u);
  int lines = 0;
  // The search is pinned to position 0, so it tests for a prefix, and each match adds one. A
  // second start-up would make the count 2.
  for (const std::string& t : log.Texts(engine::LogLevel::Info)) lines += t.rfind("Реклама:", 0) == 0;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace app::Ads
