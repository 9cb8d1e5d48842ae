// The primary network's stand-in: its events come on a thread of its own, after their latency;
// in a deterministic run in a frame fixed by the frame count, in a real-time run when they
// fall due. Each path of fill, no fill, silence, the network's absence and show failures; the
// full-screen adverts' close and reward; late answers dropped once an object, the network or
// the world is gone. Every test here starts the network's thread (CTest label `threaded`).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "AdsWorld.h"
#include "Recorder.h"
#include "platform/adsdk/AdsEnvironment.h"
#include "platform/adsdk/StandInPrimary.h"
#include "platform/device/Focus.h"

namespace adsdk::test {
namespace {

// The Watch overloads route an object's events into the notes. The handlers hold the notes by
// reference, so the notes must outlive the last event the object can raise.
void Watch(PrimaryBanner& b, Notes& notes) {
  b.SetOnLoaded([&notes] { notes.Note("loaded"); });
  b.SetOnFailedToLoad([&notes](const std::string& m) { notes.Note("failed: " + m); });
}
void Watch(PrimaryInterstitial& i, Notes& notes) {
  i.SetOnClosed([&notes] { notes.Note("closed"); });
}
// The amount is cut to a whole number for the note, so a reward of 1 coins reads "earned 1 coins".
void Watch(PrimaryRewarded& r, Notes& notes) {
  r.SetOnEarnedReward([&notes](const Reward& reward) {
    notes.Note("earned " + std::to_string(static_cast<int>(reward.amount)) + " " + reward.type);
  });
  r.SetOnClosed([&notes] { notes.Note("closed"); });
}

// Half a second of latency at 60 frames a second puts each answer in the 30th frame after its
// load, which is the count the tests below step to.
class PrimaryStandIn : public AdsWorld {
 protected:
  explicit PrimaryStandIn(AdsOptions options = Options(Quick(0.5f))) : AdsWorld(std::move(options)) {}

  // Both members are built from the base class's world, which already exists at this point and
  // outlives them.
  PrimarySdk& sdk = Primary(world);
  Notes notes{world};
};

TEST_F(PrimaryStandIn, IsTheStandInWhenThePlatformProvidesNone) {
  EXPECT_NE(dynamic_cast<StandInPrimary*>(&sdk), nullptr);
  EXPECT_EQ(&Primary(world), &sdk);
}

TEST_F(PrimaryStandIn, LogsTheAdUnitEachObjectWasCreatedFor) {
  engine::LogCapture log;
  auto banner = sdk.CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  auto inter = sdk.CreateInterstitial("unit-i");
  auto rewarded = sdk.CreateRewarded("unit-r");
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"primary ads: banner view created for ad unit 'unit-b' (smart banner, bottom)",
                                      "primary ads: interstitial created for ad unit 'unit-i'",
                                      "primary ads: rewarded advert created for ad unit 'unit-r'"}));
}

// 0.5 s is 30 frames: nothing after 29, the event in the 30th. The note is read straight after the
// step with no sleep, so in a deterministic run a step must not return before the network's thread
// has delivered what is due in that frame.
TEST_F(PrimaryStandIn, RaisesItsEventsOnItsOwnThreadInTheFrameTheLatencyCounts) {
  auto banner = sdk.CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  Watch(*banner, notes);
  banner->LoadAd({});
  Frames(29);
  EXPECT_TRUE(notes.All().empty());
  Frames(1);
  EXPECT_EQ(notes.All(), (std::vector<Heard>{{"loaded", 30, false}})) << "frame 30, off the main thread";
  EXPECT_NE(static_cast<StandInPrimary&>(sdk).EventThread(), std::this_thread::get_id());
  EXPECT_EQ(static_cast<StandInPrimary&>(sdk).Pending(), 0u);
}

// No handler is attached, so the banner appears on its load alone. Show after Hide brings it back
// without another load.
TEST_F(PrimaryStandIn, ALoadedBannerShowsAcrossTheBottomUntilHiddenOrDestroyed) {
  auto banner = sdk.CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  banner->LoadAd({});
  Frames(29);
  EXPECT_FALSE(Overlay().BannerShown(Network::Primary));
  Frames(1);
  ASSERT_TRUE(Overlay().BannerShown(Network::Primary)) << "in the frame its answer came";
  EXPECT_EQ(*engine::ScreenRects::OfRect(*Overlay().Banner(Network::Primary)),
            (engine::Rect{0, 1920 - kBannerHeight, 1080, kBannerHeight}));
  banner->Hide();
  EXPECT_FALSE(Overlay().BannerShown(Network::Primary));
  banner->Show();
  EXPECT_TRUE(Overlay().BannerShown(Network::Primary));
  banner->Destroy();
  EXPECT_FALSE(Overlay().BannerShown(Network::Primary));
}

// One way a load can go. The banner supplies what is heard and the interstitial supplies the
// loaded flag, so each row checks two kinds of advert. The kind's numbers are the fill rate, the
// load seconds, the chance of never answering and the chance of a failed show.
struct Path {
  std::string name;
  std::string adUnitId;
  AdKindConfig kind;
  AdsMode mode;
  std::vector<std::string> heard;
  bool loaded;
};

// Applies the settings to the interstitial as well as the banner, because the test below loads
// both; rewarded adverts keep those of Quick.
AdsConfig WithBanner(AdKindConfig kind) {
  AdsConfig c = Quick(0.5f);
  c.primary.banner = kind;
  c.primary.interstitial = kind;
  return c;
}

// AdsWorld already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PrimaryPaths : public AdsWorld, public testing::WithParamInterface<Path> {
 protected:
  PrimaryPaths() : AdsWorld(Options(WithBanner(GetParam().kind), true, GetParam().mode)) {}
};

TEST_P(PrimaryPaths, ALoadAnswersAsTheConfigAndTheModeSay) {
  Notes notes(world);
  PrimarySdk& sdk = Primary(world);
  auto banner = sdk.CreateBanner(GetParam().adUnitId, AdSize::SmartBanner, AdPosition::Bottom);
  auto inter = sdk.CreateInterstitial(GetParam().adUnitId);
  Watch(*banner, notes);
  banner->LoadAd({});
  inter->LoadAd({});
  // One wait long enough for every row: 25 s is 1500 frames, plus one. For the row that never
  // answers it shows 25 s of silence, not just a late answer.
  Frames(kSlowSeconds * 60 + 1);
  EXPECT_EQ(notes.Texts(), GetParam().heard);
  EXPECT_EQ(inter->IsLoaded(), GetParam().loaded);
}

// The last three rows share the config of the Fill row, so whatever differs in their outcome comes
// from the mode alone. Slow mode replaces the 0.5 s latency and still ends loaded.
INSTANTIATE_TEST_SUITE_P(
    Table, PrimaryPaths,
    testing::Values(
        Path{"Fill", "unit", {1, 0.5f, 0, 0}, AdsMode::Normal, {"loaded"}, true},
        Path{"NoFill", "unit", {0, 0.5f, 0, 0}, AdsMode::Normal, {"failed: No fill"}, false},
        Path{"NeverAnswers", "unit", {1, 0.5f, 1, 0}, AdsMode::Normal, {}, false},
        Path{"EmptyAdUnitId",
             "",
             {1, 0.5f, 0, 0},
             AdsMode::Normal,
             {"failed: Invalid request: the ad unit id is empty"},
             false},
        Path{"NoFillMode", "unit", {1, 0.5f, 0, 0}, AdsMode::NoFill, {"failed: No fill"}, false},
        Path{"OfflineMode", "unit", {1, 0.5f, 0, 0}, AdsMode::Offline, {"failed: Network error"}, false},
        Path{"SlowModeAnswersAfterTwentyFiveSeconds", "unit", {1, 0.5f, 0, 0}, AdsMode::Slow, {"loaded"}, true}),
    [](const testing::TestParamInfo<Path>& p) { return p.param.name; });

// 1200 frames pass in silence, then 300 more reach frame 1500, which is 25 s. The exact frame is
// compared, so an answer that came early in the second stretch would fail too.
TEST(PrimarySlowMode, TheBannerAnswersPastTheAppsTwentySecondWait) {
  engine::World world(PlatformWith(Options(Quick(0.5f), true, AdsMode::Slow)));
  Notes notes(world);
  auto banner = Primary(world).CreateBanner("unit", AdSize::SmartBanner, AdPosition::Bottom);
  Watch(*banner, notes);
  banner->LoadAd({});
  for (int i = 0; i < 20 * 60; ++i) world.Step(kFrame);
  EXPECT_TRUE(notes.All().empty());
  for (int i = 0; i < 5 * 60; ++i) world.Step(kFrame);
  EXPECT_EQ(notes.All(), (std::vector<Heard>{{"loaded", static_cast<std::int64_t>(kSlowSeconds * 60), false}}));
}

TEST_F(PrimaryStandIn, AnInterstitialNotLoadedShowsNothing) {
  engine::LogCapture log;
  auto inter = sdk.CreateInterstitial("unit-i");
  inter->Show();
  Frames(2);
  EXPECT_FALSE(Overlay().FullScreenBusy());
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "primary ads: interstitial 'unit-i' is not loaded; nothing shown"));
}

// Show uses up the load at once, while the advert itself opens in the next frame.
TEST_F(PrimaryStandIn, AnInterstitialShowsOnceItsCloseAppearsAfterItsWaitAndClosingRaisesClosed) {
  auto inter = sdk.CreateInterstitial("unit-i");
  Watch(*inter, notes);
  inter->LoadAd({});
  Frames(30);
  ASSERT_TRUE(inter->IsLoaded());
  inter->Show();
  EXPECT_FALSE(inter->IsLoaded()) << "an advert shows once per load";
  Frames(1);
  ASSERT_TRUE(Overlay().FullScreenShowing());
  EXPECT_FALSE(Control("Close")->ActiveSelf());
  // With the opening frame this makes 299 frames, one short of the 300 in five seconds; the two
  // frames after it cross the limit.
  Frames(5 * 60 - 2);
  EXPECT_FALSE(Control("Close")->ActiveSelf()) << "not before five seconds";
  Frames(2);
  EXPECT_TRUE(Control("Close")->ActiveSelf());
  EXPECT_TRUE(notes.All().empty());
  const std::int64_t closedAt = world.GetClock().frameCount + 2;  // tapped in the next two frames
  TapControl("Close");
  EXPECT_FALSE(Overlay().FullScreenBusy());
  Frames(1);
  // The tap already freed the overlay, and the event follows one frame later from the network's
  // thread, hence closedAt + 1.
  EXPECT_EQ(notes.All(), (std::vector<Heard>{{"closed", closedAt + 1, false}}));
}

TEST_F(PrimaryStandIn, ARewardedAdvertEarnsAtTheEndOfItsCountdownThenClosesOnDismiss) {
  auto rewarded = sdk.CreateRewarded("unit-r");
  Watch(*rewarded, notes);
  rewarded->LoadAd({});
  Frames(30);
  rewarded->Show();
  Frames(1);
  // The pointer is kept across the frames below, as the countdown rewrites the text of this same
  // component.
  engine::Text* status = Control("Status/Text")->GetComponent<engine::Text>();
  EXPECT_EQ(status->text, "Reward in 15 s");
  Frames(60);
  EXPECT_EQ(status->text, "Reward in 14 s");
  // Together with the 1 and 60 frames before, this makes 900, or 15 s, and the reward is still to
  // come. The next two frames bring both the new text and the event.
  Frames(14 * 60 - 1);
  EXPECT_TRUE(notes.All().empty());
  Frames(2);
  EXPECT_EQ(status->text, "Reward earned");
  EXPECT_EQ(notes.Texts(), std::vector<std::string>{"earned 1 coins"});
  EXPECT_FALSE(notes.All()[0].mainThread);
  Frames(30);
  EXPECT_TRUE(Overlay().FullScreenShowing()) << "it stays until dismissed";
  TapControl("Close");
  Frames(1);
  EXPECT_EQ(notes.Texts(), (std::vector<std::string>{"earned 1 coins", "closed"}));
}

// The advert is closed after about 5 of its 15 seconds, so a rewarded advert can be dismissed
// before its reward.
TEST_F(PrimaryStandIn, ARewardedAdvertSkippedEarlyOnlyCloses) {
  auto rewarded = sdk.CreateRewarded("unit-r");
  Watch(*rewarded, notes);
  rewarded->LoadAd({});
  Frames(30);
  rewarded->Show();
  Frames(5 * 60);
  TapControl("Close");
  // Runs well past the point where the countdown would have ended, so a reward left running after
  // the close would be heard.
  Frames(20 * 60);
  EXPECT_EQ(notes.Texts(), std::vector<std::string>{"closed"});
}

TEST(PrimaryShowFailure, AShowThatFailsShowsNothingAndUsesUpTheAdvert) {
  AdsConfig c = Quick(0.5f);
  // A chance of 1 makes the failure certain, whatever the seed draws. The fill rate stays 1, so
  // the load itself succeeds and only the show fails.
  c.primary.interstitial.showFailure = 1;
  engine::World world(PlatformWith(Options(c)));
  engine::LogCapture log;
  auto inter = Primary(world).CreateInterstitial("unit-i");
  inter->LoadAd({});
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  ASSERT_TRUE(inter->IsLoaded());
  inter->Show();
  world.Step(kFrame);
  EXPECT_FALSE(AdOverlay::Of(world).FullScreenBusy());
  EXPECT_FALSE(inter->IsLoaded());
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "primary ads: interstitial 'unit-i' failed to show: the advert could not be displayed"));
}

// Covers both ways an object can go, an explicit Destroy and the end of its owner, each 20 frames
// before its answer is due at frame 30. The destroyed banner is still a valid object, so a further
// LoadAd on it must do nothing.
TEST_F(PrimaryStandIn, AnObjectDestroyedWithAnAnswerOwedHearsNothing) {
  auto banner = sdk.CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  Watch(*banner, notes);
  banner->LoadAd({});
  auto inter = sdk.CreateInterstitial("unit-i");
  Watch(*inter, notes);
  inter->LoadAd({});
  Frames(10);
  banner->Destroy();
  inter.reset();
  EXPECT_EQ(static_cast<StandInPrimary&>(sdk).Pending(), 0u) << "the answers owed are dropped";
  Frames(60);
  EXPECT_TRUE(notes.All().empty());
  banner->LoadAd({});
  Frames(60);
  EXPECT_TRUE(notes.All().empty()) << "a destroyed object stays destroyed";
}

// Clearing a handler silences the event but does not cancel the load: the banner still appears
// when its answer comes at frame 30.
TEST_F(PrimaryStandIn, AClearedHandlerIsNeverCalled) {
  auto banner = sdk.CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  Watch(*banner, notes);
  banner->LoadAd({});
  Frames(10);
  banner->SetOnLoaded(nullptr);
  Frames(30);
  EXPECT_TRUE(notes.All().empty());
  EXPECT_TRUE(Overlay().BannerShown(Network::Primary)) << "loaded all the same";
}

// Destroying the object cuts off its events, not the advert on screen, which the user still has to
// close. The 300 frames carry it past the five-second wait, so that the close button can be
// tapped.
TEST_F(PrimaryStandIn, ADestroyedInterstitialOnScreenStaysUntilClosedAndRaisesNothing) {
  auto inter = sdk.CreateInterstitial("unit-i");
  Watch(*inter, notes);
  inter->LoadAd({});
  Frames(30);
  inter->Show();
  Frames(2);
  inter->Destroy();
  Frames(300);
  TapControl("Close");
  Frames(2);
  EXPECT_TRUE(notes.All().empty());
  EXPECT_FALSE(Overlay().FullScreenBusy());
}

// Writes focus changes into the same notes as the advert's events, so their order against each
// other can be compared.
class FocusNotes : public engine::Component {
 public:
  // Assigned in the statement that adds the component, before a frame can report a focus change;
  // the handler uses it without a null check.
  Notes* notes = nullptr;

 protected:
  void OnFocusChanged(bool hasFocus) override { notes->Note(hasFocus ? "focus gained" : "focus lost"); }
};

TEST_F(PrimaryStandIn, AFullScreenAdvertTakesTheFocusAsItOpensAndGivesItBackBeforeItsClosedEvent) {
  world.CreateObject("focus").AddComponent<FocusNotes>().notes = &notes;
  auto rewarded = sdk.CreateRewarded("unit-r");
  Watch(*rewarded, notes);
  rewarded->LoadAd({});
  Frames(30);
  rewarded->Show();
  EXPECT_TRUE(notes.All().empty()) << "the advert comes up in the next frame";
  Frames(1);
  // The answer came in frame 30, so the advert opens in frame 31. Focus changes arrive on the main
  // thread, unlike the network's own events.
  EXPECT_EQ(notes.All(), (std::vector<Heard>{{"focus lost", 31, true}}));
  EXPECT_EQ(device::Focus::Of(world).Holders(), std::vector<std::string>{"the primary network's rewarded 'unit-r'"});
  Frames(60);
  TapControl("Close");
  Frames(1);
  // An app that resumes on regaining focus does so before it hears that the advert closed;
  // swapping the two would change what its closed handler finds.
  EXPECT_EQ(notes.Texts(), (std::vector<std::string>{"focus lost", "focus gained", "closed"}));
}

// Its factories return null because the test compares only which object is returned and never
// creates an advert from it.
class FakePrimary : public PrimarySdk {
 public:
  std::unique_ptr<PrimaryBanner> CreateBanner(const std::string&, AdSize, AdPosition) override { return nullptr; }
  std::unique_ptr<PrimaryInterstitial> CreateInterstitial(const std::string&) override { return nullptr; }
  std::unique_ptr<PrimaryRewarded> CreateRewarded(const std::string&) override { return nullptr; }
};

TEST(PrimaryFromThePlatform, AProvidedNetworkIsTheOneTheAppGetsAndNoStandInIsMade) {
  auto fake = std::make_shared<FakePrimary>();
  engine::Platform platform;
  platform.services.Provide<PrimarySdk>(fake);
  engine::World world(std::move(platform));
  EXPECT_EQ(&Primary(world), fake.get());
  EXPECT_EQ(world.ExistingService<StandInPrimary>(), nullptr);
  EXPECT_EQ(world.ExistingService<AdsEnvironment>(), nullptr) << "no config read";
}

// Makes 30 loads 200 frames apart in a world of its own, so nothing carries over between runs. The
// notes are returned by value, since the world and its Notes end with the function.
std::vector<Heard> FlakyRun(std::uint32_t seed) {
  AdsOptions o = Options(AdsConfig{}, true, AdsMode::Flaky);
  o.seed = seed;
  engine::World world(PlatformWith(o));
  Notes notes(world);
  auto banner = Primary(world).CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  Watch(*banner, notes);
  for (int i = 0; i < 30; ++i) {
    banner->LoadAd({});
    for (int f = 0; f < 200; ++f) world.Step(kFrame);
  }
  return notes.All();
}

TEST(PrimaryDeterministic, AFlakyRunRepeatsFrameForFrameForItsSeedThoughItsEventsComeOnItsThread) {
  const std::vector<Heard> first = FlakyRun(5);
  // Heard holds the text, the frame and the thread, so equal lists mean the same events in the
  // same frames. The size check keeps two empty runs from passing as a repeat, and seed 6 shows
  // that the seed does steer the outcome.
  EXPECT_EQ(FlakyRun(5), first);
  EXPECT_GT(first.size(), 10u);
  for (const Heard& h : first) EXPECT_FALSE(h.mainThread) << h.what;
  EXPECT_NE(FlakyRun(6), first);
}

// ---- real time

class PrimaryRealTime : public AdsWorld {
 protected:
  // Turns the deterministic mode off: answers now fall due 50 ms after the load by the clock,
  // however many frames are stepped.
  PrimaryRealTime() : AdsWorld(Options(Quick(0.05f), false)) {}
  PrimarySdk& sdk = Primary(world);
  Notes notes{world};

  // Steps frames, sleeping a frame's time between them, until `done` or two seconds pass.
  bool StepUntil(const std::function<bool()>& done) {
    // The limit is wall-clock time, because here the number of frames stepped says nothing about
    // when an answer is due.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
      world.Step(kFrame);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
};

TEST_F(PrimaryRealTime, AnswersComeOnTheNetworksThreadWhenTheyFallDue) {
  auto banner = sdk.CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  // Atomic because the handler writes them on the network's thread while the test reads them here.
  // onMain starts true, so a handler that never ran would fail the check below.
  std::atomic<bool> onMain{true};
  std::atomic<int> calls{0};
  const std::thread::id main = std::this_thread::get_id();
  banner->SetOnLoaded([&] {
    onMain = std::this_thread::get_id() == main;
    ++calls;
  });
  // Taken before the load, so the 50 ms lower bound holds however long the call itself takes.
  const auto asked = std::chrono::steady_clock::now();
  banner->LoadAd({});
  // The answer is due in 0.05 s; the extra 0.01 s allows for the time between the load and this
  // reading.
  EXPECT_LE(world.QuietUntil(), world.GetClock().realtime + 0.06) << "the host wakes when the answer is due";
  ASSERT_TRUE(StepUntil([&] { return Overlay().BannerShown(Network::Primary); }));
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(50));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(onMain);
  // Once the network's thread has finished with the answer, a steady banner lets the host idle.
  EXPECT_TRUE(StepUntil([&] { return world.QuietUntil() == std::numeric_limits<double>::infinity(); }));
}

TEST_F(PrimaryRealTime, ObjectsMadeAndDestroyedWhileAnswersRaceInNeverHearALateOne) {
  std::atomic<int> late{0};
  for (int round = 0; round < 200; ++round) {
    auto inter = sdk.CreateRewarded("unit-r");
    auto banner = sdk.CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
    // Shared with the handlers, so a late call could still read the flag after its round has
    // ended. It is set only once Destroy has returned, so a handler that reads it before then is
    // not counted as late.
    auto destroyed = std::make_shared<std::atomic<bool>>(false);
    banner->SetOnLoaded([destroyed, &late] {
      if (*destroyed) ++late;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    });
    banner->SetOnFailedToLoad([destroyed, &late](const std::string&) {
      if (*destroyed) ++late;
    });
    banner->LoadAd({});
    inter->LoadAd({});
    if (round % 3 == 0) world.Step(kFrame);
    // Varies the object's life from 0 to 480 microseconds in steps of 80, so that Destroy meets
    // the network's thread at different moments.
    std::this_thread::sleep_for(std::chrono::microseconds(round % 7 * 80));
    banner->Destroy();
    *destroyed = true;
    // On odd rounds the rewarded advert goes here, before the banner object; on even rounds it
    // goes at the end of the scope, after it.
    if (round % 2) inter.reset();
  }
  // Longer than the 50 ms latency, so an answer wrongly kept from the last round would have come
  // before the count is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(late, 0);
}

TEST_F(PrimaryRealTime, AHandlerClearedWhileItsAnswerIsDueIsNeverCalledAfterTheClear) {
  for (int round = 0; round < 30; ++round) {
    auto banner = sdk.CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
    auto cleared = std::make_shared<std::atomic<bool>>(false);
    std::atomic<int> after{0};
    banner->SetOnLoaded([cleared, &after] {
      if (*cleared) ++after;
    });
    banner->LoadAd({});
    // The pause runs from 47.0 to 52.4 ms in steps of 0.6, three times over the 30 rounds, so the
    // clear lands on both sides of the 50 ms due time.
    std::this_thread::sleep_for(std::chrono::microseconds(47000 + round % 10 * 600));  // about when it falls due
    // Once this returns no handler may still start, nor one already running go on to read the
    // flag; either would be counted after the flag is set.
    banner->SetOnLoaded(nullptr);
    *cleared = true;
    // Only rounds 0, 10 and 20 wait. They clear the handler about 3 ms before the answer is due,
    // and 20 ms lets that moment pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(round % 10 == 0 ? 20 : 0));
    EXPECT_EQ(after, 0) << round;
  }
}

TEST(PrimaryLifetime, TheWorldGoingWithAnswersOwedStopsTheThreadAndCallsNoHandler) {
  for (bool deterministic : {true, false}) {
    // Held by pointer so the world can end in mid-test while the advert objects made from it live
    // on.
    auto world = std::make_unique<engine::World>(PlatformWith(Options(Quick(0.1f), deterministic)));
    std::atomic<int> calls{0};
    auto banner = Primary(*world).CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
    auto kept = Primary(*world).CreateInterstitial("unit-i");
    banner->SetOnLoaded([&] { ++calls; });
    banner->LoadAd({});
    kept->LoadAd({});
    world->Step(kFrame);
    world.reset();
    // Goes past the 100 ms latency, so in the real-time run an answer that outlived the world
    // would have had time to call the handler.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(calls, 0) << (deterministic ? "deterministic" : "real time");
    // Objects that outlive their network do nothing.
    banner->LoadAd({});
    kept->LoadAd({});
    kept->Show();
    EXPECT_FALSE(kept->IsLoaded());
    // The banner is destroyed after its network, and the interstitial follows at the end of the
    // scope; neither destructor may depend on the world.
    banner.reset();
  }
}

}  // namespace
}  // namespace adsdk::test
