// Lock buttons as built for scenes, tapped through the event system and answered through the
// popup: buying, earning coins, opening by an advert, the three lock types, keys per choice,
// god mode, declining, and two buttons that share a name and id.
#include <gtest/gtest.h>

#include "app/ui/UxButtonLock.h"
#include "common/AdsUiFixture.h"
#include "platform/engine/core/Log.h"

namespace app {
namespace {

using Ads::UxAdsPopup;
using Type = UxButtonLock::TypeButtonLock;

// Taps lock buttons through the event system, answers the popup they open, and checks the coin
// balance, the stored lock, the button's numLock and marks, and two event streams. The fixture
// subscribes to both streams before a button exists, noting passed clicks as name#id and purchases
// by name. In these tests numLock is 2 for an item priced in coins, 1 for an advert item and 0 for
// an open one. The store holds just 1 for locked and 0 for open, so a locked coin item is stored
// as 1 but read as 2.
class UxButtonLockTest : public test::AdsUiFixture {
 protected:
  UxButtonLockTest() {
    // The numeric keys are choice, typeNum and id: "0_2_3" is typeNum 2, id 3. The choice is the
    // current one for an openOne button and 0 for the other types used here. A positive price is
    // in coins, -1 asks for an advert and 0 is free; "gold" is a key given as text.
    UseCatalogue({{"0_0_1", 100}, {"0_2_3", -1}, {"3_1_7", 100}, {"4_1_7", -1}, {"0_0_9", 0}, {"gold", -1}});
    TestMode(true);  // advert offers are granted at once
    subs.push_back(UxButtonLock::onClickLockButton().Subscribe(
        [this](UxButtonLock* b) { passed.push_back(b->nameObject + "#" + std::to_string(b->id)); }));
    subs.push_back(UxButtonLock::buyEvent().Subscribe([this](const std::string& n) { bought.push_back(n); }));
  }

  UxButtonLock& Add(std::string name, int id, Type type, int typeNum, engine::Vec2 at = {0, -500},
                    std::string idText = {}) {
    UxButtonLock& b = ui::BuildLockButton(
        *canvas,
        {.name = std::move(name), .id = id, .type = type, .typeNum = typeNum, .idText = idText, .position = at});
    world.Step(0.016f);
    return b;
  }
  void TapOn(UxButtonLock& b) { Tap(At(b.Owner())); }
  void Reactivate(UxButtonLock& b) {
    b.Owner().SetActive(false);
    b.Owner().SetActive(true);
  }
  int Coins() const { return setting->coin.Value(); }
  // The fallback -7 is neither locked nor open, so a key that was never written cannot pass for
  // either.
  int Stored(const std::string& key) { return world.Store().GetInt(key, -7); }
  // A null object counts as hidden, which lets PriceMark take a button without a coinObj. LockMark
  // still dereferences lockImage, so that must be set.
  static bool Shown(const engine::SceneObject* o) { return o && o->ActiveSelf(); }
  static bool LockMark(const UxButtonLock& b) { return Shown(&b.lockImage->Owner()); }
  static bool PriceMark(const UxButtonLock& b) { return Shown(b.coinObj.Get()); }

  std::vector<std::string> passed;
  std::vector<std::string> bought;
  std::vector<rx::Subscription> subs;
};

// 150 coins cover the price of 100, and the 50 left must show both in the live balance and under
// the "coin" key. A typePopup of 2 is the purchase offer, 1 offers an advert for coins, and 3 an
// advert that opens the item.
TEST_F(UxButtonLockTest, AnItemBoughtForCoinsOpensAndPassesOnlyTheNextTap) {
  setting->coin.SetValue(150);
  UxButtonLock& b = Add("skin", 1, Type::openAllChoose, 0);
  EXPECT_EQ(b.cost, 100);
  EXPECT_EQ(b.numLock.Value(), 2);
  EXPECT_TRUE(PriceMark(b));
  EXPECT_FALSE(LockMark(b));
  EXPECT_EQ(b.costText->text, "100");

  TapOn(b);
  EXPECT_TRUE(UxAdsPopup::isOpen());
  EXPECT_EQ(popup->typePopup, 2);
  EXPECT_EQ(Message(), "Buy the selected item for <b>100</b> coins?");
  TapYes();
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(Stored("coin"), 50);
  EXPECT_EQ(Stored("0_0_1"), 0);
  EXPECT_EQ(b.numLock.Value(), 0);
  EXPECT_FALSE(PriceMark(b));
  EXPECT_EQ(bought, std::vector<std::string>{"skin"});
  EXPECT_TRUE(passed.empty()) << "no click is passed on with the purchase";

  TapOn(b);
  EXPECT_FALSE(UxAdsPopup::isOpen());
  EXPECT_EQ(passed, std::vector<std::string>{"skin#1"});
}

TEST_F(UxButtonLockTest, PointedAtAnotherItemTheButtonReadsThatItemsLockAndPrice) {
  setting->coin.SetValue(150);
  UxButtonLock& b = Add("choose", 9, Type::openAllChoose, 0);
  EXPECT_EQ(b.numLock.Value(), 0) << "a free item";

  // The object stays active throughout, so SetItem itself has to refresh the lock, the price and
  // the marks as the key moves from 0_0_9 to 0_0_1.
  b.SetItem(1);
  EXPECT_EQ(b.cost, 100);
  EXPECT_TRUE(PriceMark(b));
  EXPECT_EQ(b.costText->text, "100");
  TapOn(b);
  EXPECT_EQ(popup->typePopup, 2) << "the tap offers the item it now stands for";
  TapYes();
  EXPECT_EQ(Stored("0_0_1"), 0);
  EXPECT_TRUE(passed.empty());

  b.SetItem(9);
  TapOn(b);
  EXPECT_EQ(passed, std::vector<std::string>{"choose#9"});
}

TEST_F(UxButtonLockTest, ShortOfCoinsTheAdvertEarnsCoinsAndTheItemStaysLocked) {
  setting->coin.SetValue(30);
  UxButtonLock& b = Add("skin", 1, Type::openAllChoose, 0);
  TapOn(b);
  EXPECT_EQ(popup->typePopup, 1);
  // 100 - 30 leaves 70 to find. The advert pays a flat 50 whatever is missing, so the balance
  // becomes 80, still 20 short, and it takes a second advert to reach the purchase offer. The
  // item's own lock is not touched by either.
  EXPECT_EQ(Message(), "Not enough <b>70</b> coins.\nView ads and get <b>50</b> coins?");
  TapYes();
  EXPECT_EQ(Coins(), 80);
  EXPECT_EQ(Stored("0_0_1"), 1);
  EXPECT_EQ(b.numLock.Value(), 2);
  EXPECT_TRUE(bought.empty());
  TapOn(b);
  EXPECT_EQ(Message(), "Not enough <b>20</b> coins.\nView ads and get <b>50</b> coins?");
  TapYes();
  TapOn(b);
  EXPECT_EQ(popup->typePopup, 2) << "the balance of 130 now suffices";
}

TEST_F(UxButtonLockTest, AnAdvertItemOpensForGoodOnceTheAdvertIsWatched) {
  UxButtonLock& b = Add("bonus", 3, Type::openAllChoose, 2);
  EXPECT_EQ(b.cost, -1);
  EXPECT_TRUE(LockMark(b));
  EXPECT_FALSE(PriceMark(b));
  TapOn(b);
  EXPECT_EQ(popup->typePopup, 3);
  TapYes();
  EXPECT_EQ(Stored("0_2_3"), 0);
  EXPECT_FALSE(LockMark(b));
  EXPECT_TRUE(passed.empty()) << "the user taps again to use it";
  // Activation reads the lock from the store again, so this shows that the opening was saved and
  // not just held by the button.
  Reactivate(b);
  EXPECT_EQ(b.numLock.Value(), 0) << "open for good";
  TapOn(b);
  EXPECT_EQ(passed, std::vector<std::string>{"bonus#3"});
}

TEST_F(UxButtonLockTest, AnOpenConstantlyAdvertItemNeedsAnAdvertForEveryUseAndKeepsTheScenesMarks) {
  UxButtonLock& b = Add("hint", 3, Type::openConstantly, 2);
  // The mark is switched on by hand because this type leaves the marks alone: it must still be on
  // after three uses, where an openAllChoose item hides it once opened.
  b.lockImage->Owner().SetActive(true);  // as the scene set it
  Reactivate(b);
  EXPECT_EQ(b.numLock.Value(), 1);
  for (int use = 1; use <= 3; ++use) {
    TapOn(b);
    EXPECT_EQ(popup->typePopup, 3);
    TapYes();
    EXPECT_EQ(passed.size(), static_cast<std::size_t>(use)) << "one use per watched advert";
  }
  EXPECT_EQ(Stored("0_2_3"), 1) << "never opens";
  EXPECT_TRUE(LockMark(b));
  EXPECT_FALSE(PriceMark(b));
  EXPECT_EQ(b.costText->text, "0") << "not written";
}

TEST_F(UxButtonLockTest, AnOpenOneButtonReadsTheKeyOfTheChoiceAtEachActivation) {
  // The same typeNum and id give key 3_1_7, 100 coins, under choice 3 and key 4_1_7, an advert,
  // under choice 4. Opening one of them must leave the other locked.
  setting->choose = 3;
  UxButtonLock& b = Add("part", 7, Type::openOne, 1);
  EXPECT_EQ(b.chooseNum, 3);
  EXPECT_EQ(b.cost, 100);
  EXPECT_EQ(b.numLock.Value(), 2);
  setting->choose = 4;
  EXPECT_EQ(b.cost, 100) << "fixed while active";
  Reactivate(b);
  EXPECT_EQ(b.chooseNum, 4);
  EXPECT_EQ(b.cost, -1);
  EXPECT_EQ(b.numLock.Value(), 1);
  TapOn(b);
  TapYes();
  EXPECT_EQ(Stored("4_1_7"), 0);
  EXPECT_EQ(Stored("3_1_7"), 1);
}

TEST_F(UxButtonLockTest, GodModeOpensEveryItemAtActivationAndAtTheClick) {
  UxButtonLock& coins = Add("skin", 1, Type::openAllChoose, 0, {-300, -500});
  UxButtonLock& text = Add("gold", 0, Type::openAllChoose, 0, {300, -500}, "gold");
  EXPECT_EQ(text.numLock.Value(), 1);
  // Both buttons are active and have already read themselves as locked, so the taps below pass
  // only if the click asks for god mode itself. The later Reactivate calls cover the check at
  // activation.
  setting->OnLockAllItem();
  TapOn(coins);
  TapOn(text);
  EXPECT_FALSE(UxAdsPopup::isOpen());
  EXPECT_EQ(passed, (std::vector<std::string>{"skin#1", "gold#0"}));
  Reactivate(coins);
  Reactivate(text);
  EXPECT_EQ(coins.numLock.Value(), 0);
  EXPECT_EQ(text.numLock.Value(), 0);
  EXPECT_EQ(Stored("0_0_1"), 1) << "the store is untouched";
}

TEST_F(UxButtonLockTest, ATextKeyOpensUnderItsOwnKey) {
  // With idText set, the key is that text and not 0_0_0 built from the numbers.
  UxButtonLock& b = Add("gold", 0, Type::openAllChoose, 0, {0, -500}, "gold");
  TapOn(b);
  TapYes();
  EXPECT_EQ(Stored("gold"), 0);
  EXPECT_EQ(b.numLock.Value(), 0);
}

TEST_F(UxButtonLockTest, AFreeOrUnknownItemPassesEveryTap) {
  engine::LogCapture log;
  UxButtonLock& unknown = Add("x", 5, Type::openAllChoose, 0, {-300, -500});
  UxButtonLock& free = Add("free", 9, Type::openAllChoose, 0, {300, -500});
  // The item missing from the catalogue warns that its price was not found, naming the key. The
  // one listed at 0 gives no warning, yet both count as open.
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning), std::vector<std::string>{"Цена не найдена <b>0_0_5</b>"});
  TapOn(unknown);
  TapOn(free);
  EXPECT_FALSE(UxAdsPopup::isOpen());
  EXPECT_EQ(passed, (std::vector<std::string>{"x#5", "free#9"}));
  EXPECT_FALSE(PriceMark(free));
  EXPECT_FALSE(LockMark(free));
}

TEST_F(UxButtonLockTest, ADeclinedOfferLeavesTheItemLockedEvenWhenAnotherIsAcceptedLater) {
  setting->coin.SetValue(500);
  UxButtonLock& declined = Add("skin", 1, Type::openAllChoose, 0, {-300, -500});
  UxButtonLock& other = Add("bonus", 3, Type::openAllChoose, 2, {300, -500});
  // Two offers in turn, the first declined: the later yes must reach only the second button. If
  // the first were still listening to the popup, it would open and take 100 of the 500 coins.
  TapOn(declined);
  TapNo();
  TapOn(other);
  TapYes();
  EXPECT_EQ(declined.numLock.Value(), 2);
  EXPECT_EQ(Stored("0_0_1"), 1);
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(other.numLock.Value(), 0);
}

TEST_F(UxButtonLockTest, TwoLockedButtonsWithOneNameAndIdBothOfferButOnlyTheLaterIsAnswered) {
  setting->coin.SetValue(150);
  // A scale other than 1 shows which value the popup restores. Were the second opening to save a
  // scale already changed by the first, 0.5 would be lost.
  world.GetClock().timeScale = 0.5f;
  UxButtonLock& first = Add("skin", 1, Type::openAllChoose, 0, {-300, -500});
  UxButtonLock& second = Add("skin", 1, Type::openAllChoose, 0, {300, -500});
  // One tap makes both buttons offer, as they share a name and id, and the second offer replaces
  // the first. 150 - 100 = 50 proves a single payment; the first button learns of the opening from
  // the store when it is next activated.
  TapOn(first);
  EXPECT_EQ(popup->tempTimeScale, 0.5f) << "the second opening kept the game's scale";
  TapYes();
  EXPECT_EQ(Coins(), 50) << "paid once";
  EXPECT_EQ(bought, std::vector<std::string>{"skin"});
  EXPECT_EQ(second.numLock.Value(), 0);
  EXPECT_EQ(first.numLock.Value(), 2) << "its answer was dropped; it shows open at its next activation";
  EXPECT_EQ(world.GetClock().timeScale, 0.5f);
  Reactivate(first);
  EXPECT_EQ(first.numLock.Value(), 0);
}

TEST_F(UxButtonLockTest, AnAdvertRewardBeyondTheLimitFillsTheBalanceRatherThanWrappingRound) {
  // The second argument sets the advert's reward to the largest 32-bit int, so adding it to 30
  // would overflow; the balance has to stop at that limit.
  UseCatalogue({{"0_0_1", 100}}, 2147483647);
  setting->coin.SetValue(30);
  UxButtonLock& b = Add("skin", 1, Type::openAllChoose, 0);
  TapOn(b);
  TapYes();
  EXPECT_EQ(Coins(), 2147483647);
}

TEST_F(UxButtonLockTest, AsObservableHearsTheOpenClicksOfOneNameWhileKept) {
  UxButtonLock& a = Add("free", 9, Type::openAllChoose, 0, {-300, -500});
  UxButtonLock& other = Add("x", 5, Type::openAllChoose, 0, {300, -500});
  std::vector<int> heard;
  // Three taps leave one entry: the tap on "x" fails the name filter, and the last tap on "free"
  // comes after Dispose has ended the subscription.
  rx::Subscription sub = UxButtonLock::AsObservable("free", [&](UxButtonLock* b) { heard.push_back(b->id); });
  TapOn(a);
  TapOn(other);
  sub.Dispose();
  TapOn(a);
  EXPECT_EQ(heard, std::vector<int>{9});
}

}  // namespace
}  // namespace app
