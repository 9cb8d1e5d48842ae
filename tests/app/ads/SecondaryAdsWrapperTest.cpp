// The secondary network's wrapper: ready flags and reloads, the one completion slot and its
// results, failures in the log (network text escaped), and the banner routine's two waits.
#include <gtest/gtest.h>

#include <optional>

#include "app/ads/SecondaryAdsWrapper.h"
#include "common/FakeAds.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app::Ads {
namespace {

using adsdk::ShowCompletionState;
using adsdk::test::FakeSecondarySdk;

// Runs SecondaryAdsWrapper against a fake network whose answers are sent by hand, so the state
// between a request and its answer can be checked. Load asks for a placement and the loaded answer
// sets its ready flag; Show stores one action and asks the network to show. A completion reloads
// the placement and passes a result to the stored action if it belongs to that placement. The
// wrapper's calls take no world, so one must exist before they are made. The banner is a routine
// on a component and advances only with frames.
const std::string kInter = "Android_Interstitial";
const std::string kReward = "Android_Rewarded";

// An empty component, needed only because the banner routine has to run on one.
struct Host : engine::Component {};

class SecondaryAdsWrapperTest : public ::testing::Test {
 protected:
  // Members are built in the order written: the world takes sdk in its initialiser and host is
  // created in the world, so the three cannot be reordered.
  std::shared_ptr<FakeSecondarySdk> sdk = std::make_shared<FakeSecondarySdk>();
  engine::World world{adsdk::test::WithAds({}, nullptr, sdk)};
  engine::LogCapture log;
  Host& host = world.CreateObject("host").AddComponent<Host>();
  std::vector<ShowResult> results;

  // Collects results in a list, so that a missing answer and a repeated one both fail a
  // comparison.
  std::function<void(ShowResult)> Record() {
    return [this](ShowResult r) { results.push_back(r); };
  }
  // Leaves one entry in sdk->loads, which the later counts of loads include.
  void LoadReady(const std::string& id) {
    SecondaryAdsWrapper::Load(id);
    sdk->AnswerLoaded(id);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.f / 60);
  }
};

TEST_F(SecondaryAdsWrapperTest, APlacementIsReadyOnlyBetweenTheNetworksLoadedAnswerAndTheNextLoad) {
  EXPECT_FALSE(SecondaryAdsWrapper::IsReady(kInter)) << "never loaded";
  SecondaryAdsWrapper::Load(kInter);
  EXPECT_EQ(sdk->loads, std::vector<std::string>{kInter});
  EXPECT_FALSE(SecondaryAdsWrapper::IsReady(kInter)) << "loading";
  sdk->AnswerLoaded(kInter);
  EXPECT_TRUE(SecondaryAdsWrapper::IsReady(kInter));
  EXPECT_FALSE(SecondaryAdsWrapper::IsReady(kReward)) << "flags are per placement";
  SecondaryAdsWrapper::Load(kInter);
  EXPECT_FALSE(SecondaryAdsWrapper::IsReady(kInter)) << "a new load clears the flag";
}

TEST_F(SecondaryAdsWrapperTest, AFailedLoadIsLoggedWithTheNetworksTextEscapedAndLoadedAgainAtOnce) {
  SecondaryAdsWrapper::Load(kReward);
  sdk->FailLoad(kReward, adsdk::LoadError::NoFill, "no <b>fill</b>\n[error] forged {0}");
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"NoFill no \\x3cb>fill\\x3c/b>\\n[error] forged {0}"});
  // The first entry is the test's own request, the second the retry made while the failure was
  // being handled, with no frame stepped.
  EXPECT_EQ(sdk->loads, (std::vector<std::string>{kReward, kReward}));
  EXPECT_FALSE(SecondaryAdsWrapper::IsReady(kReward));
  sdk->FailLoad(kReward, adsdk::LoadError::Timeout, "");
  EXPECT_EQ(sdk->loads.size(), 3u) << "no limit on retries";
  sdk->AnswerLoaded(kReward);
  EXPECT_TRUE(SecondaryAdsWrapper::IsReady(kReward));
}

TEST_F(SecondaryAdsWrapperTest, EachCompletionStateReloadsThePlacementAndGivesItsResult) {
  struct Case {
    ShowCompletionState state;
    std::optional<ShowResult> result;
  };
  // The value 7 lies outside the named states: the placement is still reloaded, but the action
  // gets no result.
  const Case cases[] = {
      {ShowCompletionState::Skipped, ShowResult::Skipped},
      {ShowCompletionState::Completed, ShowResult::Finished},
      {ShowCompletionState::Unknown, ShowResult::Failed},
      {static_cast<ShowCompletionState>(7), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    results.clear();
    // The fixture lives through all the cases, so both lists start empty each time; the two loads
    // expected below are then LoadReady's and the reload.
    sdk->loads.clear();
    LoadReady(kReward);
    SecondaryAdsWrapper::Show(kReward, Record());
    EXPECT_TRUE(SecondaryAdsWrapper::IsReady(kReward)) << "a show leaves the flag";
    sdk->StartShow(kReward);
    sdk->ClickShow(kReward);
    EXPECT_TRUE(results.empty());
    sdk->CompleteShow(kReward, c.state);
    EXPECT_EQ(sdk->loads, (std::vector<std::string>{kReward, kReward})) << "reloaded after the show";
    // It is the reload that clears the flag, as any Load does.
    EXPECT_FALSE(SecondaryAdsWrapper::IsReady(kReward));
    if (c.result)
      EXPECT_EQ(results, std::vector<ShowResult>{*c.result});
    else
      EXPECT_TRUE(results.empty());
  }
}

TEST_F(SecondaryAdsWrapperTest, OfTwoShowsInARowOnlyTheSecondIsAnsweredAndOnlyForItsPlacement) {
  std::vector<ShowResult> first;
  SecondaryAdsWrapper::Show(kInter, [&](ShowResult r) { first.push_back(r); });
  // Takes over the only slot, so the first action is dropped without being told.
  SecondaryAdsWrapper::Show(kReward, Record());
  EXPECT_EQ(sdk->shows, (std::vector<std::string>{kInter, kReward})) << "Show checks no ready flag";
  sdk->CompleteShow(kInter, ShowCompletionState::Completed);
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(results.empty()) << "the second action waits for its own placement";
  EXPECT_EQ(sdk->loads, std::vector<std::string>{kInter}) << "the first placement is still reloaded";
  sdk->CompleteShow(kReward, ShowCompletionState::Completed);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

TEST_F(SecondaryAdsWrapperTest, AShowWithNoActionIsStillReloadedWhenItEnds) {
  LoadReady(kInter);
  SecondaryAdsWrapper::Show(kInter, nullptr);
  sdk->CompleteShow(kInter, ShowCompletionState::Completed);
  EXPECT_EQ(sdk->loads, (std::vector<std::string>{kInter, kInter}));
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(SecondaryAdsWrapperTest, AFailedShowIsLoggedAndLeavesTheCallerWaitingAndTheFlagAsItWas) {
  LoadReady(kReward);
  SecondaryAdsWrapper::Show(kReward, Record());
  // A failed show takes neither of the two steps a completion takes: no result for the action and
  // no reload. Whoever waits for the result needs another way out, such as the popup's back key.
  sdk->FailShow(kReward, adsdk::ShowError::NotReady, "Placement <i>not</i> ready");
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"NotReady Placement \\x3ci>not\\x3c/i> ready"});
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(sdk->loads, std::vector<std::string>{kReward}) << "no reload";
  EXPECT_TRUE(SecondaryAdsWrapper::IsReady(kReward));
}

TEST_F(SecondaryAdsWrapperTest, AnActionMayShowAgainFromInsideItsOwnResult) {
  std::vector<ShowResult> second;
  SecondaryAdsWrapper::Show(kReward, [&](ShowResult r) {
    SecondaryAdsWrapper::Show(kInter, [&](ShowResult s) { second.push_back(s); });
    // Show has just replaced the stored action while that action is still running. Its captures
    // must outlive the replacement, or this push_back would go through a destroyed lambda.
    results.push_back(r);  // after its own slot was replaced
  });
  sdk->CompleteShow(kReward, ShowCompletionState::Skipped);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
  sdk->CompleteShow(kInter, ShowCompletionState::Completed);
  EXPECT_EQ(second, std::vector<ShowResult>{ShowResult::Finished});
  // The second completion goes to the inner action alone; the outer one is not called again.
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(SecondaryAdsWrapperTest, TheBannerIsPlacedAfterInitialisationAndShownOnceItHasLoaded) {
  world.GetClock().timeScale = 0;  // the checks do not depend on game time
  SecondaryAdsWrapper::ShowBanner(host);
  Frames(30);
  EXPECT_TRUE(sdk->bannerLoads.empty()) << "waits for the network to start";
  sdk->initialized = true;
  // A single frame is enough for the routine to notice the start, set the position and then
  // request the banner.
  Frames(1);
  EXPECT_EQ(sdk->bannerPositions, std::vector<adsdk::BannerPosition>{adsdk::BannerPosition::BottomCenter});
  EXPECT_EQ(sdk->bannerLoads, std::vector<std::string>{"Android_Banner"});
  Frames(30);
  EXPECT_TRUE(sdk->bannerShows.empty()) << "waits for the banner to load";
  sdk->FailBannerLoad("no <b>banner</b>");
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"Secondary ads banner error: no \\x3cb>banner\\x3c/b>"});
  Frames(5);
  EXPECT_TRUE(sdk->bannerShows.empty()) << "an error does not end the wait";
  // The banner loads after the earlier error without a new request, which is why one load is still
  // the total at the end.
  sdk->FinishBannerLoad();
  Frames(1);
  EXPECT_EQ(sdk->bannerShows, std::vector<std::string>{"Android_Banner"});
  EXPECT_FALSE(host.IsRoutineRunning(SecondaryAdsWrapper::kBannerRoutine));
  EXPECT_EQ(sdk->bannerLoads.size(), 1u);
}

TEST_F(SecondaryAdsWrapperTest, HidingOrLosingTheComponentBeforeTheBannerLoadsKeepsItFromShowing) {
  Host& other = world.CreateObject("other").AddComponent<Host>();
  SecondaryAdsWrapper::ShowBanner(host);
  SecondaryAdsWrapper::ShowBanner(other);
  sdk->initialized = true;
  // Takes both routines past the first wait, so that each is stopped while waiting for the banner
  // to load.
  Frames(1);
  SecondaryAdsWrapper::HideBanner(host);
  EXPECT_EQ(sdk->bannerHides, std::vector<bool>{false}) << "hidden, not destroyed";
  world.Destroy(other.Owner());
  Frames(1);
  // The banner is now loaded; a routine that had survived on either component would show it within
  // the frames that follow.
  sdk->FinishBannerLoad();
  Frames(10);
  EXPECT_TRUE(sdk->bannerShows.empty());
}

TEST_F(SecondaryAdsWrapperTest, AnAnswerAfterItsWorldIsGoneReachesNobody) {
  auto late = std::make_shared<FakeSecondarySdk>();
  {
    // While this newer world exists the wrapper's calls go to it and not to the fixture's world,
    // as the empty sdk->loads below confirms.
    engine::World gone{adsdk::test::WithAds({}, nullptr, late)};
    SecondaryAdsWrapper::Load(kInter);
    SecondaryAdsWrapper::Show(kInter, Record());
  }
  // The request was made, but the world that would have handled its answer has been destroyed, so
  // the fake reports that nobody took it.
  EXPECT_FALSE(late->AnswerLoaded(kInter));
  EXPECT_FALSE(late->CompleteShow(kInter, ShowCompletionState::Completed));
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(sdk->loads.empty()) << "the other world's wrapper heard nothing";
  EXPECT_FALSE(SecondaryAdsWrapper::IsReady(kInter));
}

}  // namespace
}  // namespace app::Ads
