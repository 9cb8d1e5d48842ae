// The secondary network's stand-in: its start, placements and banner answered on the main
// thread from a frame hook after their latency (frames in a deterministic run), each path of
// fill, no fill, silence and failure, weakly held listeners, and answers dropped with the SDK.
#include <gtest/gtest.h>

#include <memory>

#include "AdsWorld.h"
#include "Recorder.h"
#include "platform/adsdk/StandInSecondary.h"

namespace adsdk::test {
namespace {

// Drives the secondary SDK through a world stepped frame by frame and compares what its listener
// noted with the exact lines expected. The fixture shares one SDK, one Notes and one listener;
// Start and LoadNow bring the SDK to a known state and clear the notes, so a test lists just what
// follows. Tests of lifetime and of repeated runs build their own worlds, and a table runs one
// load and show under different configs and modes.
class SecondaryStandIn : public AdsWorld {
 protected:
  // The half second of latency is 30 frames at 60 a second, which is why so many tests step 30
  // frames for one answer.
  explicit SecondaryStandIn(AdsOptions options = Options(Quick(0.5f))) : AdsWorld(std::move(options)) {}

  SecondarySdk& sdk = Secondary(world);
  // Declared before the listener, which keeps a reference to it; members are destroyed in reverse,
  // so the listener goes first.
  Notes notes{world};
  std::shared_ptr<SecondaryRecorder> listener = std::make_shared<SecondaryRecorder>(notes);

  void Start() {
    sdk.Initialize("1234567", false, listener);
    // A failed ASSERT in a helper leaves the helper alone, and the calling test runs on.
    ASSERT_EQ(FramesUntil([&] { return sdk.IsInitialized(); }), 30);
    // Drops the "initialised" line, so the tests' lists begin after the start.
    notes.Clear();
  }
  void LoadNow(const std::string& placement) {
    notes.Clear();
    sdk.Load(placement, listener);
    // Waits for whichever answer comes first; the next check then insists that it was a fill.
    ASSERT_GT(FramesUntil([&] { return !notes.All().empty(); }), 0);
    ASSERT_EQ(notes.Texts().back(), "loaded " + placement);
    notes.Clear();
  }
};

TEST_F(SecondaryStandIn, IsTheStandInWhenThePlatformProvidesNone) {
  // Later tests cast to StandInSecondary without a check to call IsReady, and that rests on this
  // being true.
  EXPECT_NE(dynamic_cast<StandInSecondary*>(&sdk), nullptr);
  EXPECT_EQ(&Secondary(world), &sdk) << "one per world";
}

TEST_F(SecondaryStandIn, InitialisesOnTheMainThreadAfterItsLatencyInFrames) {
  // Must exist before Initialize, because the line is looked for before a frame has been stepped.
  engine::LogCapture log;
  sdk.Initialize("1234567", false, listener);
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "secondary ads: initialising with game id '1234567', test mode off"));
  // Stopping one frame short pins the latency from both sides: nothing at frame 29, the answer at
  // frame 30.
  Frames(29);
  EXPECT_TRUE(notes.All().empty());
  EXPECT_FALSE(sdk.IsInitialized());
  Frames(1);
  EXPECT_EQ(notes.All(), (std::vector<Heard>{{"initialised", 30, true}}));
  EXPECT_TRUE(sdk.IsInitialized());
}

TEST_F(SecondaryStandIn, AnEmptyGameIdFailsAsARealNetworkWould) {
  sdk.Initialize("", false, listener);
  Frames(30);
  EXPECT_EQ(notes.Texts(), std::vector<std::string>{"initialisation failed: InvalidArgument The game id is empty"});
  EXPECT_FALSE(sdk.IsInitialized());
}

TEST_F(SecondaryStandIn, LoadsAskedForBeforeTheStartWaitForIt) {
  sdk.Initialize("1234567", false, listener);
  Frames(10);
  sdk.Load("Android_Interstitial", listener);
  // Frame 10 plus 20 is frame 30, when the start is answered. The load's own latency runs from
  // there, so it lands at 30 + 30 = 60 and not at 10 + 30 = 40.
  Frames(20);
  EXPECT_EQ(notes.Texts(), std::vector<std::string>{"initialised"});
  Frames(30);
  EXPECT_EQ(notes.All().back(), (Heard{"loaded Android_Interstitial", 60, true}));
}

TEST_F(SecondaryStandIn, ALoadWithoutAStartFailsAfterItsLatencyNeverInsideTheCall) {
  sdk.Load("Android_Rewarded", listener);
  // No frame has passed yet, so a note here would mean the listener was called from inside Load.
  EXPECT_TRUE(notes.All().empty());
  Frames(30);
  EXPECT_EQ(notes.Texts(),
            std::vector<std::string>{"failed to load Android_Rewarded: InitializeFailed The SDK is not initialized"});
}

TEST_F(SecondaryStandIn, PlacementsThatAreNoneOrAreBannersFailWithInvalidArgument) {
  Start();
  sdk.Load("", listener);
  sdk.Load("Android_Video", listener);
  sdk.Load("Android_Banner", listener);
  // The three loads share one latency and are answered in the order they were asked for, which the
  // list below depends on.
  Frames(30);
  EXPECT_EQ(notes.Texts(),
            (std::vector<std::string>{"failed to load : InvalidArgument The placement id is empty",
                                      "failed to load Android_Video: InvalidArgument Placement 'Android_Video' is "
                                      "not configured",
                                      "failed to load Android_Banner: InvalidArgument Placement 'Android_Banner' is "
                                      "a banner placement"}));
}

TEST_F(SecondaryStandIn, ShowsFailBeforeTheStartAndWhenNotReady) {
  // Start clears whatever this show notes, so the list below holds the second show's answer alone.
  sdk.Show("Android_Interstitial", listener);
  Frames(1);
  Start();
  sdk.Show("Android_Interstitial", listener);
  Frames(1);
  EXPECT_EQ(notes.Texts(),
            (std::vector<std::string>{
                "show failed Android_Interstitial: NotReady Placement 'Android_Interstitial' is not ready"}));
  // A refused show must not leave the overlay claimed, or later adverts would be blocked.
  EXPECT_FALSE(Overlay().FullScreenBusy());
}

TEST_F(SecondaryStandIn, AnInterstitialShowsStartsAndCompletesWhenClosed) {
  Start();
  LoadNow("Android_Interstitial");
  sdk.Show("Android_Interstitial", listener);
  // The overlay is claimed inside Show itself, before a frame has run; the start event follows
  // within two frames.
  EXPECT_TRUE(Overlay().FullScreenBusy());
  Frames(2);
  EXPECT_EQ(notes.Texts(), std::vector<std::string>{"show start Android_Interstitial"});
  ASSERT_TRUE(Overlay().FullScreenShowing());
  Frames(300);  // the close control's five seconds
  // The click does not end the advert: it is still up to take the tap on Close, and its completion
  // is noted after the click.
  TapControl("Action");
  TapControl("Close");
  Frames(1);
  EXPECT_EQ(notes.Texts(), (std::vector<std::string>{"show start Android_Interstitial", "click Android_Interstitial",
                                                     "complete Android_Interstitial: completed"}));
  EXPECT_FALSE(Overlay().FullScreenBusy());
  sdk.Show("Android_Interstitial", listener);
  Frames(1);
  EXPECT_EQ(notes.Texts().back(),
            "show failed Android_Interstitial: NotReady Placement 'Android_Interstitial' is not ready")
      << "a placement shows once per load";
}

TEST_F(SecondaryStandIn, ARewardedAdvertSkippedEarlyIsSkippedAndWatchedToTheEndCompletes) {
  Start();
  LoadNow("Android_Rewarded");
  sdk.Show("Android_Rewarded", listener);
  // 120 frames are two seconds, well short of the fifteen the second half of the test waits, so
  // closing now counts as a skip.
  Frames(120);
  TapControl("Close");
  Frames(1);
  EXPECT_EQ(notes.Texts().back(), "complete Android_Rewarded: skipped");

  // The first show used up its load, so the placement has to be loaded again.
  LoadNow("Android_Rewarded");
  sdk.Show("Android_Rewarded", listener);
  // 15 * 60 = 900 frames are the fifteen seconds, and one more puts the tap past the end.
  Frames(15 * 60 + 1);
  TapControl("Close");
  Frames(1);
  EXPECT_EQ(notes.Texts().back(), "complete Android_Rewarded: completed");
}

TEST_F(SecondaryStandIn, ASecondShowWhileOneIsUpIsRefusedAsAlreadyShowing) {
  Start();
  LoadNow("Android_Interstitial");
  LoadNow("Android_Rewarded");
  sdk.Show("Android_Interstitial", listener);
  // No frame lies between the two shows. The first has already claimed the overlay, so this one is
  // refused at once, and after a single frame the refusal is the one line noted.
  sdk.Show("Android_Rewarded", listener);
  Frames(1);
  EXPECT_EQ(notes.Texts(),
            (std::vector<std::string>{"show failed Android_Rewarded: AlreadyShowing An advert is already showing"}));
  EXPECT_TRUE(static_cast<StandInSecondary&>(sdk).IsReady("Android_Rewarded")) << "a refused show keeps its advert";
}

TEST_F(SecondaryStandIn, ADeadListenerHearsNothing) {
  Start();
  sdk.Load("Android_Interstitial", listener);
  // This was the last owner. The SDK's weak hold does not keep the listener alive, while the Notes
  // it wrote to live on.
  listener.reset();
  Frames(30);
  EXPECT_TRUE(notes.All().empty());
  EXPECT_TRUE(static_cast<StandInSecondary&>(sdk).IsReady("Android_Interstitial")) << "the network still loaded it";
}

TEST_F(SecondaryStandIn, TheBannerLoadsAfterTheStartAndShowsAsACardAtTheBottomCentre) {
  std::vector<std::string> heard;
  // Banners answer through a pair of callbacks instead of a listener, so the lines are gathered in
  // a local list that must outlive them.
  sdk.LoadBanner(
      "Android_Banner", [&] { heard.push_back("loaded"); },
      [&](const std::string& m) { heard.push_back("error: " + m); });
  Frames(30);
  EXPECT_EQ(heard, std::vector<std::string>{"error: The SDK is not initialized"});
  Start();
  // Chosen before the banner loads, and still in force when it is shown.
  sdk.SetBannerPosition(BannerPosition::BottomCenter);
  sdk.LoadBanner(
      "Android_Banner", [&] { heard.push_back("loaded"); },
      [&](const std::string& m) { heard.push_back("error: " + m); });
  EXPECT_FALSE(sdk.IsBannerLoaded());
  Frames(30);
  EXPECT_EQ(heard.back(), "loaded");
  EXPECT_TRUE(sdk.IsBannerLoaded());
  EXPECT_FALSE(Overlay().BannerShown(Network::Secondary)) << "loaded, not yet shown";
  sdk.ShowBanner("Android_Banner");
  EXPECT_TRUE(Overlay().BannerShown(Network::Secondary));
  const auto rect = engine::ScreenRects::OfRect(*Overlay().Banner(Network::Secondary));
  ASSERT_TRUE(rect);
  // The origin is the top left corner, as the TopLeft check below shows, so a card ending at 1920
  // touches the bottom edge.
  EXPECT_EQ(*rect, (engine::Rect{60, 1920 - kBannerHeight, kSecondaryBannerWidth, kBannerHeight}));

  // A banner already on screen moves at once, with no frame stepped and no new load.
  sdk.SetBannerPosition(BannerPosition::TopLeft);
  EXPECT_EQ(*engine::ScreenRects::OfRect(*Overlay().Banner(Network::Secondary)),
            (engine::Rect{0, 0, kSecondaryBannerWidth, kBannerHeight}));
  // False hides the banner but keeps it loaded; true, below, also throws the load away.
  sdk.HideBanner(false);
  EXPECT_FALSE(Overlay().BannerShown(Network::Secondary));
  EXPECT_TRUE(sdk.IsBannerLoaded());
  sdk.HideBanner(true);
  EXPECT_FALSE(sdk.IsBannerLoaded());
}

TEST_F(SecondaryStandIn, ABannerDestroyedWhileLoadingDropsItsAnswer) {
  Start();
  int calls = 0;
  sdk.LoadBanner(
      "Android_Banner", [&] { ++calls; }, [&](const std::string&) { ++calls; });
  // Ten of the thirty frames have gone, so the answer is still owed when the banner is destroyed.
  // The sixty that follow run well past the time it was due.
  Frames(10);
  sdk.HideBanner(true);
  Frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(sdk.IsBannerLoaded());
}

TEST(SecondaryStandInLifetime, AnswersOwedWhenTheWorldGoesAreDropped) {
  // Held by pointer so the world can be destroyed while the notes and the listener are still there
  // to hear a late answer.
  auto world = std::make_unique<engine::World>(PlatformWith(Options(Quick(0.5f))));
  Notes notes(*world);
  auto listener = std::make_shared<SecondaryRecorder>(notes);
  SecondarySdk& sdk = Secondary(*world);
  sdk.Initialize("1234567", false, listener);
  sdk.LoadBanner(
      "Android_Banner", [&] { notes.Note("banner"); }, [&](const std::string&) { notes.Note("error"); });
  // One frame in, both the start and the banner are still waiting.
  world->Step(kFrame);
  // The sdk reference dangles from here on, so nothing below may use it.
  world.reset();
  EXPECT_TRUE(notes.All().empty());
}

// ---- fill, silence and failure, as the config and the modes set them

struct SecondaryPath {
  // Becomes the end of the test's name, where gtest accepts letters, digits and underscores but no
  // spaces.
  std::string name;
  // Going by the rows below, a first value of 0 gives no fill, a third of 1 leaves the load
  // unanswered, and a fourth of 1 makes the show fail.
  AdKindConfig kind;
  AdsMode mode;
  std::vector<std::string> heard;  // after the load and a show
};

AdsConfig WithInterstitial(AdKindConfig kind) {
  AdsConfig c = Quick(0.5f);
  // The rest keeps the quick settings, so the start still takes 30 frames in every row that lets
  // it succeed.
  c.secondary.interstitial = kind;
  return c;
}

class SecondaryPaths : public AdsWorld, public testing::WithParamInterface<SecondaryPath> {
 protected:
  // gtest sets the parameter before it builds the fixture, so GetParam can be used this early.
  SecondaryPaths() : AdsWorld(Options(WithInterstitial(GetParam().kind), true, GetParam().mode)) {}
};

TEST_P(SecondaryPaths, LoadAndShowAnswerAsTheConfigSays) {
  Notes notes(world);
  auto listener = std::make_shared<SecondaryRecorder>(notes);
  SecondarySdk& sdk = Secondary(world);
  sdk.Initialize("1234567", false, listener);
  Frames(30);
  sdk.Load("Android_Interstitial", listener);
  // Twice the latency, so a load still unanswered by now is silent and not merely late.
  Frames(60);
  sdk.Show("Android_Interstitial", listener);
  Frames(2);
  // The whole list is compared, so silence shows as a missing line: NeverAnswers goes from
  // "initialised" straight to the failed show.
  EXPECT_EQ(notes.Texts(), GetParam().heard);
}

// In OfflineMode the load reports that initialization failed, not that the SDK is not initialized,
// because a start was tried first. The last row shows that the NoFill mode does not reach the
// secondary network.
INSTANTIATE_TEST_SUITE_P(
    Table, SecondaryPaths,
    testing::Values(
        SecondaryPath{"Fill",
                      {1, 0.5f, 0, 0},
                      AdsMode::Normal,
                      {"initialised", "loaded Android_Interstitial", "show start Android_Interstitial"}},
        SecondaryPath{
            "NoFill",
            {0, 0.5f, 0, 0},
            AdsMode::Normal,
            {"initialised", "failed to load Android_Interstitial: NoFill No fill for placement 'Android_Interstitial'",
             "show failed Android_Interstitial: NotReady Placement 'Android_Interstitial' is not ready"}},
        SecondaryPath{"NeverAnswers",
                      {1, 0.5f, 1, 0},
                      AdsMode::Normal,
                      {"initialised",
                       "show failed Android_Interstitial: NotReady Placement 'Android_Interstitial' is not ready"}},
        SecondaryPath{
            "ShowFailure",
            {1, 0.5f, 0, 1},
            AdsMode::Normal,
            {"initialised", "loaded Android_Interstitial",
             "show failed Android_Interstitial: VideoPlayerError The video player could not play the advert"}},
        SecondaryPath{"OfflineMode",
                      {1, 0.5f, 0, 0},
                      AdsMode::Offline,
                      {"initialisation failed: InternalError No internet connection",
                       "failed to load Android_Interstitial: InitializeFailed Initialization failed",
                       "show failed Android_Interstitial: NotInitialized The SDK is not initialized"}},
        SecondaryPath{"NoFillModeLeavesTheSecondaryFilling",
                      {1, 0.5f, 0, 0},
                      AdsMode::NoFill,
                      {"initialised", "loaded Android_Interstitial", "show start Android_Interstitial"}}),
    [](const testing::TestParamInfo<SecondaryPath>& p) { return p.param.name; });

// ---- a deterministic run is the same every time

std::vector<Heard> SecondaryFlakyRun(std::uint32_t seed) {
  AdsOptions o = Options(AdsConfig{}, true, AdsMode::Flaky);
  o.seed = seed;
  // A new world for each run, so nothing but the seed can make two runs differ.
  engine::World world(PlatformWith(o));
  Notes notes(world);
  auto listener = std::make_shared<SecondaryRecorder>(notes);
  SecondarySdk& sdk = Secondary(world);
  sdk.Initialize("1234567", false, listener);
  // 40 rounds of 30 frames make 1200 frames. A load goes out every fourth round, ten in all:
  // interstitials at rounds 0, 8, 16, 24 and 32, rewarded adverts at 4, 12, 20, 28 and 36.
  for (int i = 0; i < 40; ++i) {
    if (i % 4 == 0) sdk.Load(i % 8 == 0 ? "Android_Interstitial" : "Android_Rewarded", listener);
    for (int f = 0; f < 30; ++f) world.Step(kFrame);
  }
  return notes.All();
}

TEST(SecondaryDeterministic, AFlakyRunRepeatsFrameForFrameForItsSeed) {
  const std::vector<Heard> first = SecondaryFlakyRun(3);
  // Heard compares frame and thread as well as text, so an answer one frame late fails this.
  EXPECT_EQ(SecondaryFlakyRun(3), first);
  // Two nearly empty runs would match trivially.
  EXPECT_GT(first.size(), 3u);
  bool differs = false;
  // One other seed might happen to give the same run, so seeds 4 to 11 are tried until one
  // differs.
  for (std::uint32_t seed = 4; seed < 12 && !differs; ++seed) differs = SecondaryFlakyRun(seed) != first;
  EXPECT_TRUE(differs) << "the draws follow the seed";
}

}  // namespace
}  // namespace adsdk::test
