// The coin and lock keeper: first-run initialisation and its keys, repeated Init, the lock
// keys' form, prices (first row wins, missing ones warn), god mode, the coin saver, and the
// single live instance across scene loads.
#include <gtest/gtest.h>

#include "app/progress/Setting.h"
#include "app/scene/LighterView.h"
#include "common/CountingStore.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

using Rows = std::vector<DataBase::LockElement>;

// Gives each test a fresh counting store and a keeper whose catalogue is three known rows: one
// sold for coins, one free and one opened by an advert. Init is left to the tests, so they can
// prepare the store first.
class SettingTest : public ::testing::Test {
 protected:
  // Declared ahead of the raw pointer and the world because members are initialised in this order
  // and both are built from it. Sharing ownership with the platform also keeps the raw pointer
  // valid throughout the test.
  std::shared_ptr<CountingStore> counting = std::make_shared<CountingStore>();
  CountingStore* store = counting.get();
  engine::World world{engine::Platform{.store = counting, .assetRoots = {LIGHTER_ASSETS_DIR}}};
  Setting* setting = nullptr;

  SettingTest() {
    setting = &world.CreateObject("setting").AddComponent<Setting>();
    UseCatalogue({{"0_0_1", 100}, {"0_0_2", 0}, {"gold", -1}});
  }
  // Builds a new table instead of editing the loaded one, so the shipped asset taken by the keeper
  // stays unchanged.
  void UseCatalogue(Rows rows) {
    auto db = std::make_shared<DataBase>();
    db->lockIdList = std::move(rows);
    setting->db = db;
  }
};

TEST_F(SettingTest, AFreshStoreIsInitialisedWithVersionCoinAndOneLockPerRow) {
  setting->Init();
  EXPECT_EQ(store->keys, (std::vector<std::string>{"version", "coin", "0_0_1", "0_0_2", "gold", "coin"}))
      << "first-run keys in catalogue order, then the saver's first write";
  EXPECT_EQ(store->GetInt("version", -1), 0);
  EXPECT_EQ(store->GetInt("coin", -1), 0);
  // The first run derives the lock flag from the price: 100 and -1 store 1, locked, while 0 stores
  // 0, open.
  EXPECT_EQ(store->GetInt("0_0_1", -1), 1);
  EXPECT_EQ(store->GetInt("0_0_2", -1), 0);
  EXPECT_EQ(store->GetInt("gold", -1), 1);
  EXPECT_FALSE(setting->GetOpenItem(0, 0, 1));
  EXPECT_TRUE(setting->GetOpenItem(0, 0, 2));
  EXPECT_FALSE(setting->GetOpenItem("gold"));
  EXPECT_TRUE(setting->GetOpenItem(0, 0, 7)) << "an item without a stored key reads as open";
}

TEST_F(SettingTest, ALaterInitWritesNoLockAndReloadsTheStoredBalance) {
  setting->Init();
  setting->OnLockSaveItem(0, 0, 1, true);
  // The qualified call goes to the base class, changing the stored balance behind the keeper's
  // back; the next Init has to pick up 90.
  store->MemoryStore::SetInt("coin", 90);
  store->keys.clear();
  setting->Init();
  EXPECT_EQ(setting->coin.Value(), 90);
  EXPECT_EQ(store->GetInt("0_0_1", -1), 0) << "an opened item stays open";
  EXPECT_EQ(store->keys, std::vector<std::string>{"coin"}) << "the new saver's write at subscription";
  // If each Init left its old saver subscribed, the single change below would be written several
  // times over.
  for (int i = 0; i < 5; ++i) setting->Init();
  store->writes = 0;
  setting->coin.SetValue(91);
  EXPECT_EQ(store->writes, 1) << "one saver however often Init runs";
}

TEST_F(SettingTest, ClearingTheStoreRunsTheFirstRunAgainAtTheNextInit) {
  setting->Init();
  setting->coin.SetValue(300);
  setting->OnLockSaveItem(0, 0, 1, true);
  // The keeper still holds 300 in memory at this point, so the next Init must reset the balance as
  // well as the keys.
  store->DeleteAll();
  setting->Init();
  EXPECT_EQ(setting->coin.Value(), 0);
  EXPECT_EQ(store->GetInt("coin", -1), 0);
  EXPECT_FALSE(setting->GetOpenItem(0, 0, 1));
}

TEST_F(SettingTest, TheCoinSaverWritesEachChangeAndNothingForAnEqualValue) {
  setting->Init();
  store->writes = 0;
  setting->coin.SetValue(120);
  EXPECT_EQ(store->GetInt("coin"), 120);
  EXPECT_EQ(store->writes, 1);
  // The stored and the current value are both 120 already, so the saver is not called and the
  // count stays at 1.
  setting->coin.SetValue(120);
  EXPECT_EQ(store->writes, 1);
}

TEST_F(SettingTest, LockKeysJoinTheThreeNumbersInDecimal) {
  // The last case covers both ends of int. The smallest is written as a subtraction because
  // 2147483648 does not fit an int literal.
  const std::vector<std::tuple<int, int, int, std::string>> cases = {
      {0, 1, 5, "0_1_5"},
      {-1, 0, 2, "-1_0_2"},
      {12, -3, 0, "12_-3_0"},
      {2147483647, 0, -2147483647 - 1, "2147483647_0_-2147483648"}};
  for (const auto& [a, b, c, key] : cases) EXPECT_EQ(Setting::LockKey(a, b, c), key);
}

TEST_F(SettingTest, SavingALockWritesZeroForOpenAndOneForLockedUnderEitherKeyForm) {
  // Init has not run, so the store starts empty and the key list shows exactly what these three
  // calls write.
  setting->OnLockSaveItem(0, 1, 5, true);
  setting->OnLockSaveItem("gold", false);
  setting->OnLockSaveItem(-1, 0, 2, false);
  EXPECT_EQ(store->keys, (std::vector<std::string>{"0_1_5", "gold", "-1_0_2"}));
  EXPECT_EQ(store->GetInt("0_1_5", -1), 0);
  EXPECT_EQ(store->GetInt("gold", -1), 1);
  EXPECT_FALSE(setting->GetOpenItem(-1, 0, 2));
  // The answer is the default passed in, which shows that the coin key was not written.
  EXPECT_EQ(world.Store().GetInt("coin", -7), -7) << "nothing else is written";
}

TEST_F(SettingTest, PricesComeFromTheFirstMatchingRowAndAMissingOneWarnsAndCostsNothing) {
  // "Gold" stands before "gold" on purpose: a search that ignored case would answer 5 instead of
  // -1. The second "0_0_1" shows that a later row does not change the price.
  UseCatalogue({{"0_0_1", 100}, {"Gold", 5}, {"gold", -1}, {"0_0_1", 0}});
  engine::LogCapture log;
  EXPECT_EQ(setting->GetCostItem(0, 0, 1), 100);
  EXPECT_EQ(setting->GetCostItem("gold"), -1) << "ordinal, case-sensitive";
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(setting->GetCostItem(0, 0, 9), 0);
  EXPECT_EQ(setting->GetCostItem("silver"), 0);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            (std::vector<std::string>{"Цена не найдена <b>0_0_9</b>", "Цена не найдена <b>silver</b>"}));
  EXPECT_TRUE(setting->db->IsContains("Gold"));
  EXPECT_FALSE(setting->db->IsContains("silver"));
}

TEST_F(SettingTest, RepeatedIdsStoreTheLaterRowsFlagWhileThePriceIsTheFirstRows) {
  // Flags are written row by row, so the last one stays: dup stores 1 and then 0, twin stores 0
  // and then 1. The price lookup stops at the first match, so dup still costs 100 and twin 0.
  UseCatalogue({{"dup", 100}, {"dup", 0}, {"twin", 0}, {"twin", -1}});
  setting->LoadProgress();
  EXPECT_EQ(setting->GetCostItem("dup"), 100);
  EXPECT_EQ(store->GetInt("dup", -1), 0);
  EXPECT_EQ(setting->GetCostItem("twin"), 0);
  EXPECT_EQ(store->GetInt("twin", -1), 1);
}

TEST_F(SettingTest, GodModeOpensEveryItemWithoutTouchingTheStoreAndEndsWhenAKeeperStarts) {
  setting->Init();
  store->writes = 0;
  setting->OnLockAllItem();
  EXPECT_TRUE(setting->GetOpenItem(0, 0, 1));
  EXPECT_TRUE(setting->GetOpenItem("gold"));
  // Opening everything is a flag in the keeper's memory; the stored lock stays 1 and takes effect
  // again once the flag is off.
  EXPECT_EQ(store->writes, 0);
  EXPECT_EQ(store->GetInt("0_0_1"), 1);

  // A keeper turns god mode off before its first frame: after a restart items are locked again.
  world.Step(0.016f);
  EXPECT_FALSE(setting->isGodMode);
  EXPECT_FALSE(setting->GetOpenItem(0, 0, 1));
}

TEST_F(SettingTest, TheFirstKeeperInASceneIsLiveSurvivesALoadAndACopyDestroysItself) {
  world.CreateRoot("template", nullptr).AddComponent<Setting>();
  EXPECT_EQ(Setting::Inst(), setting) << "templates are skipped";
  world.Step(0.016f);
  // The new scene brings its own keeper, which meets the one that survived the load and has to
  // give way to it.
  world.RegisterScene("again", [](engine::World& w) { w.CreateObject("setting").AddComponent<Setting>(); });
  ASSERT_TRUE(world.LoadScene("again"));
  world.Step(0.016f);
  world.Step(0.016f);
  EXPECT_EQ(Setting::Inst(), setting);
  const auto all = world.FindAll<Setting>(false);
  ASSERT_EQ(all.size(), 1u) << "the copy brought in by the new scene is gone";
  // The count alone would also pass if the old keeper had gone and the new one stayed, so the
  // survivor's identity is checked too.
  EXPECT_EQ(all[0].component, setting);
}

TEST_F(SettingTest, TheKeeperTakesTheShippedAssetsWhenAdded) {
  // The fixture swaps the catalogue of its own keeper only, so a second one shows what a keeper
  // loads by itself.
  Setting& fresh = world.CreateObject("other").AddComponent<Setting>();
  ASSERT_TRUE(fresh.db && fresh.ab);
  EXPECT_EQ(fresh.db->lockIdList.size(), kLighterSkinCount + 1) << "every skin and the shop's boost";
  EXPECT_EQ(fresh.ab->GetAccounts().value[1], "Kelpmor");
}

}  // namespace
}  // namespace app
