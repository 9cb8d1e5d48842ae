// Ad-lock covers as built for scenes: gone before they are drawn once unlocked, unlocked for
// good by a watched advert, kept by a declined one; and the banner placeholder that removes
// itself.
#include <gtest/gtest.h>

#include "app/ads/AdsBannerDestroy.h"
#include "app/ads/AdsLockTablo.h"
#include "common/AdsUiFixture.h"
#include "platform/engine/core/Log.h"

namespace app::Ads {
namespace {

// Drives ad-lock covers with stored values, simulated taps and frame steps. A cover is tied to the
// store key "lock_" plus its name, where 1 means unlocked. A tap on a locked cover opens the
// shared popup with offer kind 3; accepting it writes 1 under that key, and the cover's object is
// gone a step later. Most checks therefore need a step between the cause and the look at the
// cover.
class AdsLockTabloTest : public test::AdsUiFixture {
 protected:
  AdsLockTablo& AddCover(const std::string& name) {
    AdsLockTablo& cover = ui::BuildAdLockCover(*canvas, name, {0, -300}, {600, 400});
    coverObject = &cover.Owner();
    return cover;
  }
  bool CoverDrawn() {
    for (const engine::DrawItem& d : Draw().items)
      if (d.source == coverObject.Get()) return true;
    return false;
  }
  // Turns false once the object is destroyed, so tests can ask it whether the cover still exists.
  // It holds one cover only: a second AddCover would replace it.
  engine::Ref<engine::SceneObject> coverObject;
};

TEST_F(AdsLockTabloTest, AnUnlockedCoverIsGoneBeforeItIsDrawn) {
  world.Store().SetInt("lock_chest", 1);
  AddCover("chest");
  world.Step(0.016f);
  // One step is enough to keep the cover off the screen; its object is only expected to be gone
  // after the second.
  EXPECT_FALSE(CoverDrawn());
  world.Step(0.016f);
  EXPECT_FALSE(coverObject) << "destroyed";
}

TEST_F(AdsLockTabloTest, AWatchedAdvertUnlocksForGoodAndTheCoverGoes) {
  TestMode(true);
  world.Store().SetInt("lock_chest", 5);  // anything but 1 is locked
  AddCover("chest");
  world.Step(0.016f);
  EXPECT_TRUE(CoverDrawn());
  Tap(At(*coverObject));
  EXPECT_TRUE(UxAdsPopup::isOpen());
  EXPECT_EQ(popup->typePopup, 3);
  TapYes();
  EXPECT_EQ(world.Store().GetInt("lock_chest", 0), 1);
  world.Step(0.016f);
  EXPECT_FALSE(coverObject);
  EXPECT_EQ(world.GetClock().timeScale, 1.f);
}

TEST_F(AdsLockTabloTest, ARewardedAdvertWatchedForTheCoverRestartsTheInterstitialCooldown) {
  AdsController& ads = AddController();
  PrimaryRewarded().FinishLoad();
  AddCover("chest");
  world.Step(0.016f);
  ASSERT_TRUE(ads.IsTimeout()) << "an interstitial could show now";
  Tap(At(*coverObject));
  TapYes();
  // The reward has to be earned before the advert closes; closing it unearned counts as skipped
  // and would leave the cover locked.
  PrimaryRewarded().EarnReward();
  PrimaryRewarded().Close();
  world.RunFor(0.05f);
  EXPECT_EQ(world.Store().GetInt("lock_chest", 0), 1);
  EXPECT_FALSE(coverObject);
  EXPECT_FALSE(ads.IsTimeout()) << "no interstitial right after the reward";
  world.RunFor(ads.timeoutAds + 0.1f);
  EXPECT_TRUE(ads.IsTimeout());
}

TEST_F(AdsLockTabloTest, ADeclinedOfferKeepsTheCoverAndAnOfferOfAnotherCoverOpensOnlyThatOne) {
  TestMode(true);
  AddCover("chest");
  AdsLockTablo& other = ui::BuildAdLockCover(*canvas, "map", {0, 300}, {600, 400});
  world.Step(0.016f);
  Tap(At(*coverObject));
  TapNo();
  // Both covers share one popup. The chest's subscription from the declined offer is dropped by
  // this opening; if it stayed, the yes below would unlock the chest as well.
  Tap(At(other.Owner()));
  TapYes();
  world.Step(0.016f);
  EXPECT_TRUE(coverObject);
  EXPECT_EQ(world.Store().GetInt("lock_chest", 0), 0);
  EXPECT_EQ(world.Store().GetInt("lock_map", 0), 1);
}

TEST_F(AdsLockTabloTest, AnAdvertWatchedAfterItsCoverWentStillUnlocks) {
  TestMode(true);
  AddCover("chest");
  world.Step(0.016f);
  Tap(At(*coverObject));
  // The cover goes while its offer is still open, so the unlock must not depend on the cover being
  // alive.
  world.Destroy(*coverObject);
  world.Step(0.016f);
  TapYes();
  EXPECT_EQ(world.Store().GetInt("lock_chest", 0), 1);
}

TEST_F(AdsLockTabloTest, WithoutAButtonTheCoverLogsAndStays) {
  engine::LogCapture log;
  engine::SceneObject& bare = AddRect("bare", {540, 960}, {100, 100});
  bare.AddComponent<AdsLockTablo>().nameLock = "bare";
  world.Step(0.016f);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"У замка <b>bare</b> нет кнопки"});
  EXPECT_TRUE(bare.ActiveSelf());
}

TEST_F(AdsLockTabloTest, TheBannerPlaceholderRemovesItsObjectAsItJoinsTheScene) {
  engine::Ref<engine::SceneObject> placeholder;
  {
    engine::World::BuildScope scope(world);
    engine::SceneObject& o = AddImage("bannerSpace", {540, 60}, {1080, 120}).Owner();
    o.AddComponent<AdsBannerDestroy>();
    placeholder = &o;
  }
  // Drawn with no step in between, so leaving the build scope must by itself be enough to keep the
  // image off the screen.
  for (const engine::DrawItem& d : Draw().items) EXPECT_NE(d.source, placeholder.Get());
  world.Step(0.016f);
  EXPECT_FALSE(placeholder);
}

}  // namespace
}  // namespace app::Ads
