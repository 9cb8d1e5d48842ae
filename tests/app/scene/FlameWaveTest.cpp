// The flame in a moving phone: the swing meter against the table of motions, and on the whole
// lighter screen the swing, the flutter, the blow-out, the keys and the switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/progress/UxPreferences.h"
#include "app/scene/FlameFlicker.h"
#include "app/scene/FlameSway.h"
#include "app/scene/FlameWave.h"
#include "app/scene/LighterScreen.h"
#include "common/CaseName.h"
#include "common/SyntheticMotions.h"
#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

using engine::Vec3;
using motions::Outcome;

// Checks how the flame answers a moving phone, at two levels. The table feeds synthetic motions
// straight into a SwingMeter and compares its flutter and violence with the outcome each motion
// expects. The fixture builds the whole lighter screen, sends readings through the accelerometer
// feed and reads the effect off the flame, the lid, the flicker and the sway. Both take one step
// per sample, so the step length is the inverse of the motions' sampling rate.
constexpr float kWaveDt = 1.f / motions::kMotionRate;

class SwingMeterTable : public ::testing::TestWithParam<motions::Motion> {};

TEST_P(SwingMeterTable, EachMotionSwaysFluttersOrBlowsOutAsExpected) {
  const motions::Motion& m = GetParam();
  SwingMeter meter;
  meter.Reset(m.samples.front().reading);
  float flutter = 0;
  bool out = false;
  for (const motions::Sample& s : m.samples) {
    meter.Step(s.reading, s.rate, kWaveDt);
    // The peak is kept rather than the last value, and one violent sample counts for the whole
    // motion, since either can pass before the samples end.
    flutter = std::max(flutter, meter.Flutter());
    out = out || meter.Violent();
  }
  EXPECT_EQ(out, m.expected == Outcome::Out);
  // 0.2 divides the two milder outcomes: a peak of exactly 0.2 is a flutter, 0.19 still a sway. A
  // motion expected to blow the flame out has no bound on its flutter.
  if (m.expected == Outcome::Flutter) {
    EXPECT_GE(flutter, 0.2f);
  } else if (m.expected == Outcome::Sway) {
    EXPECT_LT(flutter, 0.2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Motions, SwingMeterTable, ::testing::ValuesIn(motions::AllMotions()),
                         [](const ::testing::TestParamInfo<motions::Motion>& motion) {
                           // gtest allows no spaces or apostrophes in a test name, and motion
                           // names such as "the J key's jerk" have both.
                           return casename::Words(motion.param.name);
                         });

TEST(SwingMeterTest, StandsStillWithoutTimeAndTakesALongGapCalmly) {
  SwingMeter meter;
  meter.Reset({0, -1, 0});
  meter.Step({0.6f, -1, 0}, std::nullopt, 0);  // a paused clock
  EXPECT_EQ(meter.Speed(), Vec3(0));
  // A second without readings reads as a short step, not as a second of that push.
  meter.Step({0.6f, -1, 0}, std::nullopt, 1.f);
  EXPECT_LT(glm::length(meter.Speed()), 1.f);
  EXPECT_FALSE(meter.Violent());
}

class FlameWaveTest : public ::testing::Test {
 protected:
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  Flame* flame = nullptr;
  CoverLighter* lid = nullptr;
  FlameFlicker* flicker = nullptr;
  FlameSway* sway = nullptr;

  // A failed assertion here keeps the test body from running, so the tests use the pointers
  // unchecked. FlameWave is looked up only to prove it is on the screen; its effect is seen
  // through the other components.
  void SetUp() override {
    world.Service<engine::EventSystem>();
    BuildLighterScreen(world, {});
    world.Step(kWaveDt);
    flame = world.FindFirst<Flame>(false);
    lid = world.FindFirst<CoverLighter>(false);
    flicker = world.FindFirst<FlameFlicker>(false);
    sway = world.FindFirst<FlameSway>(false);
    ASSERT_TRUE(flame && lid && flicker && sway && world.FindFirst<FlameWave>(false));
  }
  void Feed(Vec3 a) { world.Service<engine::AccelerometerFeed>().SetScripted(a); }
  // The upright reading goes in first, and the second at the end lets the flame settle, so a
  // motion starts from rest. The lid is opened before lighting because a shut lid puts the flame
  // out.
  void Light(float open = 1) {
    Feed({0, -1, 0});
    lid->openCover.SetValue(open);
    flame->isOn.SetValue(true);
    world.RunFor(1.f);
  }
  // Plays a motion frame by frame; the strongest flutter on the way.
  float Play(const std::vector<motions::Sample>& samples) {
    float most = 0;
    for (const motions::Sample& s : samples) {
      Feed(s.reading);
      world.Step(kWaveDt);
      most = std::max(most, flicker->Fluttering());
    }
    return most;
  }
  float Lean() const { return sway->follower->GetTransform().LocalPosition().x; }
  void Key(engine::Key k, float seconds) {
    auto& in = engine::Input::Of(world);
    in.KeyDown(k);
    world.RunFor(seconds);
    in.KeyUp(k);
    world.Step(kWaveDt);
  }
};

// The table is static so that the returned reference outlives the call. The name has to be in the
// table, as the search result is dereferenced at once.
const motions::Motion& NamedMotion(const std::string& name) {
  static const std::vector<motions::Motion> all = motions::AllMotions();
  return *std::find_if(all.begin(), all.end(), [&](const motions::Motion& m) { return m.name == name; });
}

TEST_F(FlameWaveTest, APushToTheRightThrowsTheFlameLeftAndItSwingsBackWhenThePhoneStops) {
  Light();
  // 12 cm to the right in 0.5 s, then held still.
  const std::vector<motions::Sample> move = motions::Sampled(
      1.5f,
      [](float t) {
        motions::Pose p;
        p.position.x = 0.12f * motions::Ease(t / 0.5f);
        return p;
      },
      false);
  float least = 0;
  for (std::size_t i = 0; i < move.size(); ++i) {
    Feed(move[i].reading);
    world.Step(kWaveDt);
    // Only the first 20 samples count, so a swing to the left later on cannot pass for the throw.
    if (i < 20) least = std::min(least, Lean());
  }
  EXPECT_LT(least, -60) << "thrown against the motion";
  world.RunFor(1.5f);
  EXPECT_NEAR(Lean(), 0, 5) << "upright again once the phone rests";
  EXPECT_TRUE(flame->isOn.Value());
}

TEST_F(FlameWaveTest, ASwingFluttersTheFlameAndAViolentOneBlowsItOutWithSmoke) {
  Light();
  EXPECT_GT(Play(NamedMotion("swing").samples), 0.2f);
  EXPECT_TRUE(flame->isOn.Value());
  Play(NamedMotion("violent swing").samples);
  EXPECT_FALSE(flame->isOn.Value());
  // Shutting the lid would put the flame out too, so an open lid shows that the swing did it.
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 1.f) << "under the lid's jerk: the lid stays open";
}

TEST_F(FlameWaveTest, WithTheSwitchOffTheFlameIgnoresTheSwing) {
  UxPreferences::Of(world).waveEnabled.SetValue(false);
  Light();
  EXPECT_LT(Play(NamedMotion("violent swing").samples), 0.01f);
  EXPECT_TRUE(flame->isOn.Value());
}

TEST_F(FlameWaveTest, TheJerkThatSnapsAHalfOpenLidOpenLeavesTheFlameBurning) {
  for (const char* jerk : {"shake to light", "the J key's jerk"}) {
    SCOPED_TRACE(jerk);
    // Lit anew for each jerk: the first one leaves the lid at 1, and this sets it back to 0.6.
    Light(0.6f);
    ASSERT_TRUE(flame->isOn.Value());
    Play(NamedMotion(jerk).samples);
    world.RunFor(1.f);
    EXPECT_FLOAT_EQ(lid->openCover.Value(), 1.f);
    EXPECT_TRUE(flame->isOn.Value());
  }
}

TEST_F(FlameWaveTest, TheKeysStillTiltTheFlameAndJStillSnapsTheLid) {
  Light();
  // Light() left a scripted reading in the feed; clearing it hands the tilt back to the keys.
  world.Service<engine::AccelerometerFeed>().SetScripted(std::nullopt);
  Key(engine::Key::Right, 0.75f);  // 90 degrees: the phone on its right side
  world.RunFor(1.f);
  EXPECT_LT(Lean(), -300) << "against the tilt, as before";
  EXPECT_TRUE(flame->isOn.Value());
  Key(engine::Key::Home, kWaveDt);
  world.RunFor(1.f);
  EXPECT_TRUE(flame->isOn.Value());

  // Half open, J throws the lid open and the flame burns on; open, J snaps it shut.
  lid->openCover.SetValue(0.6f);
  world.Step(kWaveDt);
  Key(engine::Key::J, kWaveDt);
  world.RunFor(1.f);
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 1.f);
  EXPECT_TRUE(flame->isOn.Value());
  Key(engine::Key::J, kWaveDt);
  world.RunFor(1.f);
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 0.f);
  EXPECT_FALSE(flame->isOn.Value());
}

}  // namespace
}  // namespace app
