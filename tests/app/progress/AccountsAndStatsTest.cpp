// The publisher accounts' active row and its fallback, the test flag's colour, and the tuning
// holder's single live instance.
#include <gtest/gtest.h>

#include "app/progress/AccountBase.h"
#include "app/progress/Stats.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

TEST(AccountBaseTest, TheDefaultAssetAnswersItsSingleRowWithoutALogLine) {
  engine::LogCapture log;
  const AccountBase base;
  const AccountBase::Accounts row = base.GetAccounts();
  EXPECT_EQ(row.code, AccountBase::AccountName::Kelpmor);
  EXPECT_EQ(row.value,
            (std::vector<std::string>{"com.kelpmor.*", "Kelpmor", "#kelpmor", "white", "policy/privacy.html"}));
  EXPECT_EQ(base.urlAppMarket, "ссылка на аппу");
  EXPECT_TRUE(log.Lines().empty());
}

// Neither row carries the active account's code, so the lookup finds no match and falls to the
// first row of the table, whatever code that row has.
TEST(AccountBaseTest, AnActiveAccountWithoutARowLogsOnEachCallAndAnswersTheFirstRow) {
  AccountBase base;
  base.accounts = {{static_cast<AccountBase::AccountName>(1), {"a", "First"}},
                   {static_cast<AccountBase::AccountName>(2), {"b", "Second"}}};
  // The capture starts after the table is set, so its two error lines come from the two calls
  // below, one each.
  engine::LogCapture log;
  EXPECT_EQ(base.GetAccounts().value[1], "First");
  EXPECT_EQ(base.GetAccounts().value[1], "First");
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), (std::vector<std::string>{"Не заданн аккаунт", "Не заданн аккаунт"}));

  // With no first row left to fall back to, the built-in default row answers, so indexing its
  // value stays valid.
  base.accounts.clear();
  EXPECT_EQ(base.GetAccounts().value[1], "Kelpmor") << "an emptied table answers the default row";
}

TEST(StatsBaseTest, TheFlagShowsGreenWhenOffAndRedInTestMode) {
  StatsBase stats;
  EXPECT_EQ(stats.IsTest(), (engine::Color{0.2f, 1, 0.2f, 1}));
  stats.isTestMode = true;
  EXPECT_EQ(stats.IsTest(), (engine::Color{1, 0.2f, 0.2f, 1}));
}

TEST(StatsTest, TheFirstHolderIsLiveWithTheShippedFlagAndACopyDestroysItself) {
  engine::World world(engine::Platform{.assetRoots = {LIGHTER_ASSETS_DIR}});
  Stats& first = world.CreateObject("stats").AddComponent<Stats>();
  // Both holders exist until the world steps, so the copy's asset can still be compared here; the
  // reference must not be used after the steps.
  Stats& copy = world.CreateObject("stats").AddComponent<Stats>();
  ASSERT_TRUE(first.stats);
  EXPECT_FALSE(first.stats->isTestMode);
  EXPECT_EQ(first.stats, copy.stats) << "one loaded asset per world";
  // The holders are counted after two steps, by when the copy's destruction must have been carried
  // out.
  world.Step(0.016f);
  world.Step(0.016f);
  EXPECT_EQ(Stats::Inst(), &first);
  EXPECT_EQ(world.FindAll<Stats>().size(), 1u);
  // Sitting in the persistent scene is what lets the live holder outlast a scene load.
  EXPECT_EQ(first.Owner().GetScene(), &world.PersistentScene());
}

}  // namespace
}  // namespace app
