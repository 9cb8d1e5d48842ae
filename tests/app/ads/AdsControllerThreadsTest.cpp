// The primary network answering from a thread of its own while the frame loop runs: every
// rewarded outcome still arrives once, on the main thread, and answers racing the controller's
// destruction reach nothing. Run under the thread sanitizer (label `threaded`).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/ads/AdsController.h"
#include "common/FakeAds.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/store/SettingsStore.h"

namespace app::Ads {
namespace {

using adsdk::test::FakePrimaryAd;
using adsdk::test::FakePrimarySdk;
using adsdk::test::FakeSecondarySdk;

// Sends the primary network's answers from a second thread while the main thread steps the world.
// The first two tests post jobs to the fake network's worker and flush it where an answer must
// have landed before the next step; the last lets a free-running thread hammer the adverts while
// the controller is destroyed. Results are gathered in plain variables, because the callbacks are
// expected on the main thread alone.
constexpr float kThreadFrame = 1.f / 60;

class AdsControllerThreads : public ::testing::Test {
 protected:
  std::shared_ptr<FakePrimarySdk> primary = std::make_shared<FakePrimarySdk>();
  // Built with the flag already stored, so the first launch's ad-free period never holds up an
  // interstitial. The helper is static and touches no member, so calling it during initialisation
  // is fine.
  engine::World world{adsdk::test::WithAds({.store = LaterLaunch()}, primary, std::make_shared<FakeSecondarySdk>())};

  static std::shared_ptr<engine::SettingsStore> LaterLaunch() {
    auto store = std::make_shared<engine::MemoryStore>();
    store->SetInt("first_launch", 1);
    return store;
  }
  // Steps frames while the network's thread works, until `done` or ten seconds of wall time.
  void StepUntil(const std::function<bool()>& done) {
    // Wall time, because the worker does not follow the game clock. Running out is not reported
    // here; the caller's next assertion fails instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) world.Step(kThreadFrame);
  }
  AdsController& Started() {
    AdsController& c = world.CreateObject("ads").AddComponent<AdsController>();
    world.Step(kThreadFrame);
    return c;
  }
};

TEST_F(AdsControllerThreads, OutcomesFromTheNetworksThreadArriveOnceOnTheMainThread) {
  Started();
  const std::thread::id mainThread = std::this_thread::get_id();
  std::shared_ptr<FakePrimaryAd> banner = primary->Banner();
  primary->worker().Post([banner] { banner->FinishLoad(); });
  struct Round {
    bool earn;
    ShowResult expected;
  };
  for (int i = 0; i < 200; ++i) {
    // Rounds 0, 3, 6 and so on close without a reward, 67 of the 200; the others earn first.
    const Round round = i % 3 == 0 ? Round{false, ShowResult::Skipped} : Round{true, ShowResult::Finished};
    std::shared_ptr<FakePrimaryAd> ad = primary->Rewarded();
    primary->worker().Post([ad] { ad->FinishLoad(); });
    // The advert must be loaded before ShowReward, or the round would end as Failed.
    primary->worker().Flush();
    std::vector<ShowResult> got;
    bool offMain = false;
    AdsController::ShowReward([&](ShowResult r) {
      got.push_back(r);
      offMain = offMain || std::this_thread::get_id() != mainThread;
    });
    primary->worker().Post([ad, earn = round.earn] {
      if (earn) ad->EarnReward();
      ad->Close();
    });
    StepUntil([&] { return !got.empty(); });
    // The reward can arrive before Close has run. Flushing first makes the two frames below see
    // the close as well, so a second delivery would show.
    primary->worker().Flush();
    world.Step(kThreadFrame);
    world.Step(kThreadFrame);
    ASSERT_EQ(got, std::vector<ShowResult>{round.expected}) << "round " << i;
    ASSERT_FALSE(offMain);
  }
  EXPECT_TRUE(banner->Visible());
}

TEST_F(AdsControllerThreads, AClosedInterstitialFromTheNetworksThreadIsReplacedInTheFrameLoop) {
  Started();
  for (int i = 0; i < 50; ++i) {
    std::shared_ptr<FakePrimaryAd> ad = primary->Interstitial();
    primary->worker().Post([ad] { ad->FinishLoad(); });
    primary->worker().Flush();
    // Starts each round from a freshly closed gate; the 25 s in steps of half a second then carry
    // it past the cooldown.
    AdsController::instance()->RestartTimerInterstitialAd();
    world.RunFor(25, 0.5f);  // the cooldown
    AdsController::ShowInterstitial();
    ASSERT_EQ(ad->Shows(), 1);
    primary->worker().Post([ad] { ad->Close(); });
    StepUntil([&] { return primary->Interstitial() != ad; });
    ASSERT_NE(primary->Interstitial(), ad) << "round " << i;
    EXPECT_TRUE(ad->Destroyed());
  }
}

TEST_F(AdsControllerThreads, AnswersRacingTheControllersDestructionReachNothing) {
  AdsController& c = Started();
  std::shared_ptr<FakePrimaryAd> banner = primary->Banner(), reward = primary->Rewarded();
  reward->FinishLoad();
  int calls = 0;
  AdsController::ShowReward([&](ShowResult) { ++calls; });
  std::atomic<bool> stop = false;
  // Running before Destroy, so answers fall before, during and after the controller's end. No
  // fatal assertion may stand between here and the join: returning early would destroy a joinable
  // thread and end the program.
  std::thread network([&] {
    while (!stop) {
      banner->FailLoad();
      reward->EarnReward();
      reward->Close();
    }
  });
  world.Destroy(c.Owner());
  world.Step(kThreadFrame);
  for (int i = 0; i < 30; ++i) world.Step(kThreadFrame);
  stop = true;
  network.join();
  EXPECT_EQ(AdsController::instance(), nullptr);
  EXPECT_TRUE(reward->Destroyed());
  EXPECT_FALSE(reward->EarnReward());
  // Zero and one are both right, depending on whether an answer won the race.
  EXPECT_LE(calls, 1) << "at most the answer that came before the end";
}

}  // namespace
}  // namespace app::Ads
