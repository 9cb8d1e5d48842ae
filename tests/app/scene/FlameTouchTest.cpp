// A finger in the flame on the whole lighter screen: a drag through it bends it away and lets
// it spring back, a held finger warms the lighter and letting go cools it, and the wheel's and
// the lid's drags stay theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/RoundSpin.h"
#include "app/progress/UxPreferences.h"
#include "app/scene/FlameSway.h"
#include "app/scene/FlameTouch.h"
#include "app/scene/LighterScreen.h"
#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

using engine::Vec2;

constexpr float kTouchDt = 1.f / 60;
constexpr float kFlameMidY = 620;  // canvas, y down: halfway up the upright flame

class FlameTouchTest : public ::testing::Test {
 protected:
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  Flame* flame = nullptr;
  CoverLighter* lid = nullptr;
  FlameSway* sway = nullptr;
  FlameTouch* touch = nullptr;

  void SetUp() override {
    world.Service<engine::EventSystem>();
    BuildLighterScreen(world, {});
    world.Step(kTouchDt);
    flame = world.FindFirst<Flame>(false);
    lid = world.FindFirst<CoverLighter>(false);
    sway = world.FindFirst<FlameSway>(false);
    touch = world.FindFirst<FlameTouch>(false);
    ASSERT_TRUE(flame && lid && sway && touch && touch->warmGlow && touch->chimney);
    world.Service<engine::AccelerometerFeed>().SetScripted(engine::Vec3{0, -1, 0});
    lid->openCover.SetValue(1);
    flame->isOn.SetValue(true);
    world.RunFor(1.f);
  }
  static Vec2 At(float x, float yDown) { return {x, 1920 - yDown}; }
  float Bend() const { return sway->follower->GetTransform().LocalPosition().x; }
  engine::Input& In() { return engine::Input::Of(world); }
  // A finger from `from` to `to` (canvas, y down) over `frames`, calling `each` after every
  // frame, then lifted.
  template <class Each>
  void Drag(Vec2 from, Vec2 to, int frames, Each each) {
    In().PointerDown(At(from.x, from.y));
    world.Step(kTouchDt);
    for (int i = 1; i <= frames; ++i) {
      const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
      In().PointerMove(At(p.x, p.y));
      world.Step(kTouchDt);
      each(p);
    }
    In().PointerUp(At(to.x, to.y));
    world.Step(kTouchDt);
  }
  float WickX() const {
    return flame->GetTransform().Position().x;  // the flame's root stands on the wick
  }
};

TEST_F(FlameTouchTest, AFingerDraggedThroughTheFlameBendsItAwayAndItSpringsBack) {
  const float wick = WickX();
  float mostRight = 0, mostLeft = 0;
  // Left to right across the flame's middle, in a second.
  Drag({wick - 250, kFlameMidY}, {wick + 250, kFlameMidY}, 60, [&](Vec2 p) {
    if (p.x < wick - 30) mostRight = std::max(mostRight, Bend());
    if (p.x > wick + 60) mostLeft = std::min(mostLeft, Bend());
  });
  EXPECT_GT(mostRight, 40) << "the finger on its left bends it right";
  EXPECT_LT(mostLeft, -40) << "past the axis it bends the other way";
  world.RunFor(1.5f);
  EXPECT_NEAR(Bend(), 0, 2) << "upright again once the finger has gone";
  EXPECT_FALSE(touch->Touching());
}

TEST_F(FlameTouchTest, AFingerHeldInTheFlameWarmsTheLighterAndLettingGoCoolsIt) {
  const engine::Color cold = touch->chimney->color;
  In().PointerDown(At(WickX() + 40, kFlameMidY));
  world.RunFor(1.f);
  const float halfway = touch->Warmth();
  world.RunFor(1.f);
  EXPECT_GT(halfway, 0.2f);
  EXPECT_LT(halfway, 0.8f) << "it creeps up";
  EXPECT_GT(touch->Warmth(), 0.95f) << "warm through after two seconds";
  EXPECT_GT(touch->warmGlow->color.a, 0.5f);
  EXPECT_LT(touch->chimney->color.b, cold.b - 0.2f) << "the chimney warms in colour";
  EXPECT_TRUE(touch->NeedsFrames());

  In().PointerUp(At(WickX() + 40, kFlameMidY));
  world.RunFor(3.5f);
  EXPECT_FLOAT_EQ(touch->Warmth(), 0);
  EXPECT_FLOAT_EQ(touch->warmGlow->color.a, 0);
  EXPECT_FLOAT_EQ(touch->chimney->color.b, cold.b);
  EXPECT_FALSE(touch->NeedsFrames());
}

TEST_F(FlameTouchTest, ADragThatStartsOnTheWheelRollsItAndLeavesTheFlameAlone) {
  engine::SceneObject* wheel = world.FindFirst<RoundSpin>(false)->roundTrans.Get();
  ASSERT_NE(wheel, nullptr);
  const auto before = wheel->GetTransform().LocalRotation();
  float most = 0;
  // Down the wheel, then on up and left through the flame.
  Drag({545, 790}, {545, 1000}, 6, [&](Vec2) { most = std::max(most, std::abs(Bend())); });
  EXPECT_NE(wheel->GetTransform().LocalRotation(), before) << "the wheel rolled";
  Drag({545, 800}, {WickX(), kFlameMidY}, 20, [&](Vec2) { most = std::max(most, std::abs(Bend())); });
  EXPECT_LT(most, 1) << "the flame was never bent";
  EXPECT_FLOAT_EQ(touch->Warmth(), 0);
}

TEST_F(FlameTouchTest, WithTheSwitchOffAFingerNeitherBendsNorWarms) {
  UxPreferences::Of(world).touchEnabled.SetValue(false);
  float most = 0;
  const float wick = WickX();
  Drag({wick - 250, kFlameMidY}, {wick + 40, kFlameMidY}, 30, [&](Vec2) { most = std::max(most, std::abs(Bend())); });
  In().PointerDown(At(wick + 40, kFlameMidY));
  world.RunFor(2.5f);
  EXPECT_LT(most, 1);
  EXPECT_FLOAT_EQ(touch->Warmth(), 0);
}

}  // namespace
}  // namespace app
