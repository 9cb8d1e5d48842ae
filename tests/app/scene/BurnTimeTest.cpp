// The burn counter on the whole lighter screen: it counts only while the flame burns, keeps its
// total across a restart of the world (losing at most a few seconds to a kill, writing
// sparingly), writes its line in both languages, runs the fuel low after the threshold with a
// smaller, redder flame that a tap on the counter restores, and is hidden and idle with its
// switch off. Also what a damaged store reads as.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "app/lighter/Flame.h"
#include "app/progress/UxPreferences.h"
#include "app/scene/BurnTime.h"
#include "app/scene/LighterScreen.h"
#include "common/CountingStore.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

// One step is about 0.017 s, so the 0.05 s tolerances below let a count be off by three frames at
// most.
constexpr float kBurnFrame = 1.f / 60;

// The store outlives each world, which is what makes a second Launch a restart. The raw pointers
// belong to the current world and are looked up again by each Launch, so a test must not keep
// copies of them across one.
class BurnTimeTest : public ::testing::Test {
 protected:
  std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
  std::unique_ptr<engine::World> world;
  BurnTime* burn = nullptr;
  Flame* flame = nullptr;
  FlameFlicker* flicker = nullptr;

  void SetUp() override { Launch(); }
  // A fresh world on the same store: a later launch of the app.
  // `total` and `sinceRefill`, when given, are stored as the last launch left them.
  void Launch(const char* lang = "en", std::optional<int> total = {}, std::optional<int> sinceRefill = {}) {
    burn = nullptr;
    // The old world goes before the store is seeded, so nothing it may write while being torn down
    // can replace the values given here.
    world.reset();
    // A count that is not given stays as the earlier world wrote it, so a plain Launch() tests
    // what was really saved.
    if (total) store->SetInt(BurnTime::kTotalKey, *total);
    if (sinceRefill) store->SetInt(BurnTime::kSinceRefillKey, *sinceRefill);
    world = std::make_unique<engine::World>(engine::Platform{.store = store, .assetRoots = {LIGHTER_GENERATED_DIR}});
    world->Service<engine::EventSystem>();
    device::SystemLanguage::Of(*world).Set(lang);
    BuildLighterScreen(*world, {});
    world->Step(kBurnFrame);
    burn = world->FindFirst<BurnTime>(false);
    flame = world->FindFirst<Flame>(false);
    flicker = world->FindFirst<FlameFlicker>(false);
    ASSERT_TRUE(burn && flame && flicker);
  }
  // Leaves the flame lit: time run after it still counts until PutOut.
  void Burn(float seconds) {
    flame->isOn.SetValue(true);
    world->RunFor(seconds, kBurnFrame);
  }
  void PutOut() {
    flame->isOn.SetValue(false);
    world->Step(kBurnFrame);
  }
  std::string Line() const { return burn->label.Get()->text; }
  bool CounterShows() const { return burn->counter.Get()->Owner().ActiveInHierarchy(); }
  bool FuelMarkShows() const { return burn->fuelMark.Get()->ActiveInHierarchy(); }
  // A tap on the middle of the counter, wherever it stands now.
  void TapCounter() {
    // The place is read anew for each tap. Press and release each get their own step, so they
    // arrive in separate frames.
    const engine::Vec3 p = burn->counter.Get()->Owner().GetTransform().Position();
    auto& in = engine::Input::Of(*world);
    in.PointerDown({p.x, p.y});
    world->Step(kBurnFrame);
    in.PointerUp({p.x, p.y});
    world->Step(kBurnFrame);
  }
};

TEST_F(BurnTimeTest, CountsOnlyWhileTheFlameBurnsAndEachLightingStartsAgain) {
  EXPECT_TRUE(CounterShows());
  EXPECT_EQ(Line(), "0:00 · total 0:00");
  world->RunFor(3, kBurnFrame);
  EXPECT_EQ(burn->Total(), 0) << "an unlit lighter counts nothing";

  // Half a second past a whole one, so a frame more or less cannot change the 0:10 that is shown.
  Burn(10.5f);
  EXPECT_NEAR(burn->Lighting(), 10.5, 0.05);
  EXPECT_EQ(Line(), "0:10 · total 0:10") << "whole seconds, rounded down";
  PutOut();
  world->RunFor(5, kBurnFrame);
  EXPECT_NEAR(burn->Total(), 10.5, 0.05) << "an out flame counts nothing";
  EXPECT_NEAR(burn->Lighting(), 10.5, 0.05) << "the last lighting stays on show while it is out";

  Burn(60.3f);
  EXPECT_NEAR(burn->Lighting(), 60.3, 0.05) << "a new lighting counts from 0";
  EXPECT_NEAR(burn->Total(), 70.8, 0.1);
  // 60.3 s reads 1:00, and 10.5 + 60.3 = 70.8 s reads 1:10: the sum is rounded down, not each
  // lighting.
  EXPECT_EQ(Line(), "1:00 · total 1:10");
}

TEST_F(BurnTimeTest, TheTotalIsKeptAcrossALaunchWrittenSparinglyAndAKillLosesFewSeconds) {
  // Writes made while the screen was built are left out of the count.
  store->writes = 0;
  Burn(62.5f);
  // 62.5 s of burn holds 12 full spans of 5 s, so 13 saves of two counts, 26 writes, is the upper
  // bound.
  EXPECT_LE(store->writes, 2 * 13) << "a write of both counts every 5 s of burn, no more";
  // A kill now (no going out, no leaving the screen) keeps what was last written.
  const int stored = store->GetInt(BurnTime::kTotalKey, -1);
  // With a save every 5 s the stored total may lag by that much: 57 to 62 passes.
  EXPECT_GE(stored, 62 - static_cast<int>(burn->saveEvery));
  EXPECT_LE(stored, 62);
  PutOut();
  EXPECT_EQ(store->GetInt(BurnTime::kTotalKey, -1), 62) << "going out writes the whole seconds";
  EXPECT_EQ(store->GetInt(BurnTime::kSinceRefillKey, -1), 62);

  Launch("ru");
  // Exactly 62, not 62.5: the store holds whole seconds, so the fraction is dropped at a restart.
  EXPECT_DOUBLE_EQ(burn->Total(), 62);
  EXPECT_EQ(Line(), "0:00 · всего 1:02") << "a new launch starts its lighting at 0";
  Burn(3);
  EXPECT_NEAR(burn->Total(), 65, 0.05);
}

TEST(BurnTimeText, WritesMinutesAndSecondsAndHoursFromAnHourInBothLanguages) {
  struct Case {
    double lighting, total;
    const char* en;
    const char* ru;
  };
  // Negative, NaN and infinite times read as 0, while a huge finite one is capped: 583333 h 20 min
  // is 2,100,000,000 s, which still fits a 32-bit int. Hours appear from 3600 s on and are not
  // wrapped at a day: 5025 s is 1:23:45, and 100 hours more give 101:23:45.
  const Case cases[] = {
      {0, 0, "0:00 · total 0:00", "0:00 · всего 0:00"},
      {59.99, 59.99, "0:59 · total 0:59", "0:59 · всего 0:59"},
      {60, 3599, "1:00 · total 59:59", "1:00 · всего 59:59"},
      {42, 3600 + 2 * 60 + 5, "0:42 · total 1:02:05", "0:42 · всего 1:02:05"},
      {3600, 5025 + 100 * 3600, "1:00:00 · total 101:23:45", "1:00:00 · всего 101:23:45"},
      {-5, std::numeric_limits<double>::quiet_NaN(), "0:00 · total 0:00", "0:00 · всего 0:00"},
      {std::numeric_limits<double>::infinity(), 1e30, "0:00 · total 583333:20:00", "0:00 · всего 583333:20:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BurnTimeText(c.lighting, c.total, false), c.en) << c.lighting << " / " << c.total;
    EXPECT_EQ(BurnTimeText(c.lighting, c.total, true), c.ru) << c.lighting << " / " << c.total;
  }
}

TEST_F(BurnTimeTest, AfterTheThresholdTheFuelRunsLowAndATapOnTheCounterRefillsIt) {
  struct Look {
    float width, length;
    engine::Color color;
  };
  // Reads `flicker` at each call, not when the lambda is made, so it still works after Launch has
  // put another world in place.
  const auto look = [&] {
    std::array<Look, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = {flicker->layers[i].width, flicker->layers[i].rig.Get()->restLength, flicker->layers[i].color};
    return out;
  };
  const auto full = look();
  TapCounter();
  EXPECT_DOUBLE_EQ(burn->SinceRefill(), 0) << "a tap on a full lighter refills nothing";

  // The threshold is read from the old `burn` before Launch clears it, as arguments are evaluated
  // first. The total must not be below the second count, which would otherwise be cut to it.
  Launch("en", 700, static_cast<int>(burn->fuelLowAfter) - 2);
  EXPECT_FALSE(burn->FuelLow());
  EXPECT_FALSE(FuelMarkShows());
  // Starting 2 s short of the threshold, 3 s of burn pass it by about 1 s, so the fade has begun
  // but is not over.
  Burn(3);
  EXPECT_TRUE(burn->FuelLow());
  EXPECT_TRUE(FuelMarkShows());
  EXPECT_LT(burn->LowLook(), 1) << "the flame eases into the low look";
  world->RunFor(burn->lowFade, kBurnFrame);
  EXPECT_FLOAT_EQ(burn->LowLook(), 1);
  const auto low = look();
  for (std::size_t i = 0; i < low.size(); ++i) {
    EXPECT_LT(low[i].width, full[i].width) << "layer " << i;
    EXPECT_LT(low[i].length, full[i].length) << "layer " << i;
  }
  // Layer 1 is the flame's outer body. Less green and less blue leave a larger share of red.
  EXPECT_LT(low[1].color.g, full[1].color.g) << "redder";
  EXPECT_LT(low[1].color.b, full[1].color.b);
  EXPECT_EQ(low[0].color, full[0].color) << "the blue foot keeps its colour";

  TapCounter();
  EXPECT_FALSE(burn->FuelLow());
  EXPECT_FALSE(FuelMarkShows());
  EXPECT_EQ(store->GetInt(BurnTime::kSinceRefillKey, -1), 0) << "the refill is stored at once";
  // The flame has burned on through the fade and the tap. The tap's two frames, about 0.03 s, fall
  // within the tolerance.
  EXPECT_NEAR(burn->Total(), 700 + 3 + burn->lowFade, 0.1) << "the total is not refilled";
  world->RunFor(burn->lowFade + 0.1f, kBurnFrame);
  const auto back = look();
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_FLOAT_EQ(back[i].width, full[i].width) << "layer " << i;
    EXPECT_FLOAT_EQ(back[i].length, full[i].length) << "layer " << i;
    EXPECT_EQ(back[i].color, full[i].color) << "layer " << i;
  }

  // A launch on low fuel shows it low at once.
  Launch("en", 5000, 5000);
  EXPECT_TRUE(FuelMarkShows());
  // Already 1 after the single step in Launch, so a stored low state skips the fade.
  EXPECT_FLOAT_EQ(burn->LowLook(), 1);
  EXPECT_LT(flicker->layers[1].width, full[1].width);
}

TEST_F(BurnTimeTest, WithTheSwitchOffItIsHiddenCountsNothingAsksNoFramesAndLeavesTheFlameAlone) {
  // 900 s since the refill is past the threshold, so the width read next is the low one.
  Launch("en", 900, 900);
  const float lowWidth = flicker->layers[1].width;
  UxPreferences::Of(*world).burnTimeEnabled.SetValue(false);
  // No step is run between the switch and these checks: the change itself must hide the counter
  // and restore the flame.
  EXPECT_FALSE(CounterShows());
  EXPECT_GT(flicker->layers[1].width, lowWidth) << "the flame is back to its own look";
  Burn(10);
  EXPECT_FALSE(burn->NeedsFrames());
  EXPECT_DOUBLE_EQ(burn->Total(), 900);
  // The key is spelled out here, so renaming it, which would lose players' stored choice, fails
  // the test.
  EXPECT_EQ(store->GetInt("BurnTimeEnabled", -1), 0);

  Launch();
  EXPECT_FALSE(CounterShows()) << "the switch is stored";
  UxPreferences::Of(*world).burnTimeEnabled.SetValue(true);
  EXPECT_TRUE(CounterShows());
  // The fuel count survived being switched off, so the flame is low again at once, and the kept
  // 900 s read 15:00.
  EXPECT_FLOAT_EQ(flicker->layers[1].width, lowWidth);
  EXPECT_EQ(Line(), "0:00 · total 15:00");
}

TEST_F(BurnTimeTest, ADamagedStoreIsLoggedAndCountsFromZero) {
  // Has to exist before Launch, since the warning is logged while the world starts.
  engine::LogCapture log;
  Launch("en", -40, 30);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "burn time: BurnTimeTotal is -40, counted from 0"));
  EXPECT_DOUBLE_EQ(burn->Total(), 0);
  // The stored 30 is valid by itself but is cut to the total, which has just become 0.
  EXPECT_DOUBLE_EQ(burn->SinceRefill(), 0) << "never more since a refill than in all";
  Burn(2);
  PutOut();
  EXPECT_EQ(store->GetInt(BurnTime::kTotalKey, -1), 2);
}

}  // namespace
}  // namespace app
