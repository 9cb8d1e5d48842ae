// The shop built headless and tried through the event system as a user would, over scripted
// ad networks: the finishes show the catalogue's locks, coins come from an advert and buy a
// finish, an advert opens one for good, and the boost needs an advert at every use.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/scene/Shop.h"
#include "app/ui/UxButtonLock.h"
#include "app/ui/UxTextValue.h"
#include "app/ui/UxToast.h"
#include "common/AdsUiFixture.h"

namespace app {
namespace {

using engine::SceneObject;
using engine::Vec2;

// The ad networks come first among the bases, so they are built before the platform is handed to
// UiAppFixture.
class ShopTest : protected test::AdsNetworks, public test::UiAppFixture {
 protected:
  ShopTest() : UiAppFixture(Platform()) {
    world.Store().SetInt("first_launch", 1);
    BuildShop(world);
    world.Step(0.016f);
    for (const auto& found : world.FindAll<UxButtonLock>(false)) {
      UxButtonLock* b = found.component;
      // The id is the index into `finishes`, and ids outside 0 to 5 are skipped so that nothing is
      // written past the array. A finish that is not found leaves a null, which the first test
      // asserts against.
      if (b->nameObject == "finish" && b->id >= 0 && b->id < 6) finishes[static_cast<std::size_t>(b->id)] = b;
      if (b->nameObject == "boost") boost = b;
    }
    popup = world.FindFirst<Ads::UxAdsPopup>(false);
  }

  static Vec2 Centre(const SceneObject& o) {
    const engine::Vec3 p = o.GetTransform().Position();
    return {p.x, p.y};
  }
  SceneObject& Named(std::string_view name) const {
    for (const auto& found : world.FindAll<engine::RectTransform>(false))
      if (found.component->Owner().Name() == name) return found.component->Owner();
    ADD_FAILURE() << "no object " << name;
    return popup->Owner();
  }
  void TapObject(const SceneObject& o) { Tap(Centre(o)); }
  void TapYes() { TapObject(*UxLab::FindChildObj(popup->Owner().GetTransform(), "yes")); }
  // The primary network's rewarded advert, shown and watched to its end.
  void WatchRewarded() {
    // Needs a popup that is already offering an advert. The order matters: the advert has to
    // finish loading, with a frame for the popup to take notice, before "yes" can show it, and the
    // reward has to be earned before the advert closes.
    auto ad = primary->Rewarded();
    ASSERT_TRUE(ad);
    ad->FinishLoad();
    world.Step(0.016f);
    TapYes();
    ad->EarnReward();
    ad->Close();
    world.RunFor(0.1f);
  }
  int Coins() const { return Setting::Inst()->coin.Value(); }
  std::string Toast() const {
    const engine::Text* text = world.FindFirst<UxToast>(false)->Owner().GetComponentInChildren<engine::Text>(true);
    return text ? text->text : "(no label)";
  }

  std::array<UxButtonLock*, 6> finishes{};
  UxButtonLock* boost = nullptr;
  Ads::UxAdsPopup* popup = nullptr;
};

TEST_F(ShopTest, TheFinishesShowTheCataloguesLocksAndTheCounterTheBalance) {
  ASSERT_TRUE(popup);
  // The marks stand for how a finish opens: 0 is open, 1 costs an advert, 2 costs coins.
  std::array<int, 6> marks{};
  for (std::size_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(finishes[i]) << "finish " << i;
    marks[i] = finishes[i]->numLock.Value();
  }
  EXPECT_EQ(marks, (std::array<int, 6>{0, 0, 2, 1, 2, 1})) << "free, free, 100, advert, 200, advert";
  ASSERT_TRUE(boost);
  EXPECT_EQ(boost->cost, -1);
  Setting::Inst()->coin.SetValue(120);
  // The counter is given a second to arrive at the new balance before it is read.
  world.RunFor(1.f);
  EXPECT_EQ(world.FindFirst<UxTextValue>(false)->value.Value(), 120.f);
}

TEST_F(ShopTest, CoinsFromAnAdvertBuyTheBrassFinish) {
  TapObject(Named("coinsForAd"));
  ASSERT_TRUE(Ads::UxAdsPopup::isOpen());
  // The popup's type tells the offers apart: 0 is an advert for coins, 1 an advert because the
  // coins fall short, 2 a purchase to confirm and 3 an advert that opens the item.
  EXPECT_EQ(popup->typePopup, 0);
  WatchRewarded();
  EXPECT_EQ(Coins(), 50);

  TapObject(finishes[2]->Owner());  // 100 coins, 50 held: an advert is offered instead
  EXPECT_EQ(popup->typePopup, 1);
  WatchRewarded();
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(finishes[2]->numLock.Value(), 2) << "coins alone open nothing";

  // The 100 coins now held meet the price, so the popup asks for confirmation instead of offering
  // an advert. "Yes" then pays with no advert shown, and 100 - 100 leaves 0.
  TapObject(finishes[2]->Owner());
  EXPECT_EQ(popup->typePopup, 2);
  TapYes();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(finishes[2]->numLock.Value(), 0);
  // The default of -7 tells a stored 0, meaning open, from a key that was never written.
  EXPECT_EQ(world.Store().GetInt("0_0_2", -7), 0) << "bought for good";
  EXPECT_EQ(Toast(), "Bought!");
  TapObject(finishes[2]->Owner());
  EXPECT_EQ(Toast(), "Chosen: Brass");
}

TEST_F(ShopTest, AnAdvertOpensAFinishForGoodButTheBoostAtEveryUse) {
  int boosts = 0;
  // Declared after `boosts`, which the lambda refers to, so the subscription goes out of scope
  // before the counter does.
  auto sub = UxButtonLock::AsObservable("boost", [&](UxButtonLock*) { ++boosts; });

  TapObject(finishes[3]->Owner());
  EXPECT_EQ(popup->typePopup, 3);
  WatchRewarded();
  EXPECT_EQ(finishes[3]->numLock.Value(), 0);

  // The second round is the point: the same offer must come again although an advert was already
  // watched for the first use.
  for (int i = 0; i < 2; ++i) {
    TapObject(boost->Owner());
    EXPECT_EQ(popup->typePopup, 3);
    WatchRewarded();
  }
  EXPECT_EQ(boosts, 2);
  EXPECT_EQ(Toast(), "Golden sparks, for one go!");
  // A missing key would read as 0 and fail as well, so a lock that is still shut has to be in the
  // store.
  EXPECT_NE(world.Store().GetInt("0_1_0", 0), 0) << "the boost never opens";
}

}  // namespace
}  // namespace app
