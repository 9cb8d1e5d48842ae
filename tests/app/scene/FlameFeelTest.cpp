// The lit flame as the player sees it, on the whole lighter screen: it leans out where it can
// be seen, sways past its lean and settles, flickers at a flame's pace, lights its surroundings
// by its size and place, and leaves a wisp of smoke only when a burning flame goes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/scene/FlameFlicker.h"
#include "app/scene/FlameGlow.h"
#include "app/scene/FlameSway.h"
#include "app/scene/LighterScreen.h"
#include "app/scene/SmokeWisp.h"
#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kFeelDt = 1.f / 60;
constexpr float kChimneyTopY = 780;  // canvas, y down: the flame shows above it

class FlameFeelTest : public ::testing::Test {
 protected:
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  Flame* flame = nullptr;
  CoverLighter* lid = nullptr;
  engine::BoneRig* outer = nullptr;
  SmokeWisp* smoke = nullptr;
  FlameFlicker* flicker = nullptr;

  void SetUp() override {
    world.Service<engine::EventSystem>();
    BuildLighterScreen(world, {});
    world.Step(kFeelDt);
    flame = world.FindFirst<Flame>(false);
    lid = world.FindFirst<CoverLighter>(false);
    smoke = world.FindFirst<SmokeWisp>(false);
    flicker = world.FindFirst<FlameFlicker>(false);
    ASSERT_TRUE(flame && lid && smoke && flicker);
    outer = flicker->layers[1].rig.Get();  // blue foot, outer body, core
    ASSERT_NE(outer, nullptr);
  }
  // As a script tilts it: over the arrow keys' reading.
  void Tilt(Vec3 a) { world.Service<engine::AccelerometerFeed>().SetScripted(a); }
  void LightUpright() {
    Tilt({0, -1, 0});
    lid->openCover.SetValue(1);
    flame->isOn.SetValue(true);
    world.RunFor(1.f);
  }
  // The outer layer's tip on the canvas, y down.
  Vec2 Tip() const {
    const Vec3 w = outer->GetTransform().LocalToWorld() * engine::Vec4(outer->Pose().tip, 0, 1);
    return {w.x, 1920 - w.y};
  }
  Vec2 Root() const {
    const Vec3 w = outer->GetTransform().LocalToWorld() * engine::Vec4(outer->Pose().root, 0, 1);
    return {w.x, 1920 - w.y};
  }
};

TEST_F(FlameFeelTest, OnItsSideThePhoneShowsTheFlameLyingOverAgainstTheTilt) {
  LightUpright();
  for (float side : {1.f, -1.f}) {
    SCOPED_TRACE(side);
    Tilt({side, 0, 0});
    world.RunFor(1.5f);
    const Vec2 lean = Tip() - Root();
    // Against the tilt, well clear of the flame's own width, and above the chimney's rim.
    EXPECT_LT(lean.x * side, -150);
    EXPECT_LT(Tip().y, kChimneyTopY - 60);
  }
}

TEST(FlameSwayTest, ATiltChangeSwingsPastTheNewLeanAndSettlesOnIt) {
  engine::World world;
  engine::SceneObject& body = world.CreateObject("body");
  engine::SceneObject& goal = world.CreateObject("goal", &body);
  engine::SceneObject& follower = world.CreateObject("follower", &body);
  goal.GetTransform().SetLocalPosition({400, 230, 0});
  auto& sway = body.AddComponent<FlameSway>();
  sway.goal = &goal;
  sway.follower = &follower;
  world.Step(kFeelDt);
  EXPECT_FLOAT_EQ(follower.GetTransform().LocalPosition().x, 400) << "it starts where the goal stands";

  // Upright again, as the flame's 0.1 s tween would put it (a step is harsher still).
  goal.GetTransform().SetLocalPosition({0, 230, 0});
  float least = 400, settledAt = -1;
  for (int frame = 1; frame <= 180; ++frame) {
    world.Step(kFeelDt);
    const float x = follower.GetTransform().LocalPosition().x;
    least = std::min(least, x);
    if (settledAt < 0 && !sway.NeedsFrames()) settledAt = static_cast<float>(frame) * kFeelDt;
  }
  EXPECT_LT(least, -0.15f * 400) << "it swings past upright";
  EXPECT_GT(least, -0.5f * 400) << "but not wildly";
  EXPECT_GT(settledAt, 0.4f);
  EXPECT_LT(settledAt, 2.5f);
  EXPECT_FLOAT_EQ(follower.GetTransform().LocalPosition().x, 0);

  // A long frame neither blows it up nor skips the swing.
  goal.GetTransform().SetLocalPosition({-400, 230, 0});
  world.Step(0.25f);
  const float x = follower.GetTransform().LocalPosition().x;
  EXPECT_LT(x, 0);
  EXPECT_GT(x, -600);
}

TEST(FlameSwayTest, APushHoldsTheFlameAsideOnlyWhileItLastsAndAKickSwingsIt) {
  engine::World world;
  engine::SceneObject& body = world.CreateObject("body");
  engine::SceneObject& goal = world.CreateObject("goal", &body);
  engine::SceneObject& follower = world.CreateObject("follower", &body);
  auto& sway = body.AddComponent<FlameSway>();
  sway.goal = &goal;
  sway.follower = &follower;
  world.Step(kFeelDt);
  // Pushes add up and hold while they are asked for each frame.
  for (int frame = 0; frame < 120; ++frame) {
    sway.Push({-100, 0});
    sway.Push({-50, 0});
    world.Step(kFeelDt);
  }
  EXPECT_NEAR(follower.GetTransform().LocalPosition().x, -150, 5);
  EXPECT_TRUE(sway.NeedsFrames());
  world.RunFor(3.f);
  EXPECT_FLOAT_EQ(follower.GetTransform().LocalPosition().x, 0) << "it springs back when let go";
  EXPECT_FALSE(sway.NeedsFrames());

  sway.Kick({800, 0});
  EXPECT_TRUE(sway.NeedsFrames());
  world.Step(kFeelDt);
  EXPECT_GT(follower.GetTransform().LocalPosition().x, 5);
  world.RunFor(3.f);
  EXPECT_FLOAT_EQ(follower.GetTransform().LocalPosition().x, 0);
}

TEST_F(FlameFeelTest, AFlutteredFlameFlickersWiderAndCalmsDown) {
  LightUpright();
  auto tipSpread = [this](bool flutter) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 120; ++i) {
      if (flutter) flicker->Flutter(1);
      world.Step(kFeelDt);
      lo = std::min(lo, outer->tipOffset.x);
      hi = std::max(hi, outer->tipOffset.x);
    }
    return hi - lo;
  };
  const float calm = tipSpread(false);
  const float wild = tipSpread(true);
  EXPECT_GT(wild, 1.5f * calm);
  EXPECT_FLOAT_EQ(flicker->Fluttering(), 1);
  world.RunFor(1.f);
  EXPECT_FLOAT_EQ(flicker->Fluttering(), 0);
}

TEST_F(FlameFeelTest, TheFlickerBreathesAtAFlamesPaceAndReplaysTheSame) {
  LightUpright();
  std::vector<float> widths, alphas, tips;
  for (int i = 0; i < 600; ++i) {
    world.Step(kFeelDt);
    widths.push_back(outer->width);
    alphas.push_back(outer->color.a);
    tips.push_back(outer->tipOffset.x);
  }
  auto spread = [](const std::vector<float>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return *hi - *lo;
  };
  // Width and brightness both move, by a visible share.
  EXPECT_GT(spread(widths) / 220, 0.12f);
  EXPECT_GT(spread(alphas), 0.15f);
  EXPECT_GT(spread(tips), 20.f);
  // Turns of the width (local peaks) over 10 s: a flame's 4 to 8 Hz, neither a shimmer of the
  // frame rate nor a slow wobble.
  int peaks = 0;
  for (std::size_t i = 1; i + 1 < widths.size(); ++i)
    if (widths[i] > widths[i - 1] && widths[i] >= widths[i + 1]) ++peaks;
  EXPECT_GE(peaks, 40);
  EXPECT_LE(peaks, 90);

  // A second screen built the same way flickers the same way.
  engine::World again{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  again.Service<engine::EventSystem>();
  BuildLighterScreen(again, {});
  again.Step(kFeelDt);
  again.Service<engine::AccelerometerFeed>().SetScripted(Vec3{0, -1, 0});
  again.FindFirst<CoverLighter>(false)->openCover.SetValue(1);
  again.FindFirst<Flame>(false)->isOn.SetValue(true);
  again.RunFor(1.f);
  const FlameFlicker* againFlicker = again.FindFirst<FlameFlicker>(false);
  ASSERT_NE(againFlicker, nullptr);
  engine::BoneRig* other = againFlicker->layers[1].rig.Get();
  ASSERT_NE(other, nullptr);
  for (int i = 0; i < 30; ++i) {
    again.Step(kFeelDt);
    EXPECT_FLOAT_EQ(other->width, widths[static_cast<std::size_t>(i)]) << i;
  }
}

TEST_F(FlameFeelTest, TheGlowsShrinkDimAndSlideWithTheFlame) {
  LightUpright();
  const FlameGlow* glow = world.FindFirst<FlameGlow>(false);
  ASSERT_NE(glow, nullptr);
  engine::Image* back = glow->glows[0].image.Get();
  engine::Image* chimney = glow->glows[1].image.Get();
  ASSERT_TRUE(back && chimney);
  // The light in the chimney flickers with the flame; the big glow behind stays steady while
  // the flame's pose does, so the frame repaints only around the flame.
  float lo = 1, hi = 0;
  const float backAlpha = back->color.a;
  const Vec3 backAt = back->GetTransform().LocalPosition(), backScale = back->GetTransform().LocalScale();
  for (int i = 0; i < 30; ++i) {
    world.Step(kFeelDt);
    lo = std::min(lo, chimney->color.a);
    hi = std::max(hi, chimney->color.a);
    EXPECT_EQ(back->color.a, backAlpha);
    EXPECT_EQ(back->GetTransform().LocalPosition(), backAt);
    EXPECT_EQ(back->GetTransform().LocalScale(), backScale);
  }
  EXPECT_GT(hi - lo, 0.1f);
  const float uprightScale = back->GetTransform().LocalScale().x;
  const float uprightX = back->GetTransform().LocalPosition().x;

  // Upside down the flame is short: its light smaller and dimmer.
  Tilt({0, 0.7f, 0});
  world.RunFor(1.5f);
  EXPECT_LT(back->GetTransform().LocalScale().x, 0.8f * uprightScale);
  EXPECT_LT(back->color.a, 0.6f * backAlpha);

  // Lying over to the left, the light goes left with it.
  Tilt({1, 0, 0});
  world.RunFor(1.5f);
  EXPECT_LT(back->GetTransform().LocalPosition().x, uprightX - 35);

  // Out, the light is gone.
  flame->isOn.SetValue(false);
  world.RunFor(0.5f);
  for (const auto& g : glow->glows) EXPECT_EQ(g.image->color.a, 0);
}

TEST_F(FlameFeelTest, SmokeRisesOnlyWhenABurningFlameGoesOut) {
  // Opening, closing and putting out a flame that never burned: no smoke.
  lid->openCover.SetValue(1);
  world.RunFor(0.5f);
  flame->isOn.SetValue(false);
  lid->openCover.SetValue(0);
  world.RunFor(0.5f);
  EXPECT_EQ(smoke->AliveCount(), 0u);

  // Burning: none. The lid shut over it: a wisp, gone again within a second and a half.
  LightUpright();
  EXPECT_EQ(smoke->AliveCount(), 0u);
  lid->openCover.SetValue(0);
  world.RunFor(0.2f);
  EXPECT_GT(smoke->AliveCount(), 2u);
  world.RunFor(1.5f);
  EXPECT_EQ(smoke->AliveCount(), 0u);
  EXPECT_FALSE(smoke->NeedsFrames());

  // Put out by itself (isOn false with the lid open): a wisp too.
  LightUpright();
  flame->isOn.SetValue(false);
  world.RunFor(0.2f);
  EXPECT_GT(smoke->AliveCount(), 2u);
}

}  // namespace
}  // namespace app
