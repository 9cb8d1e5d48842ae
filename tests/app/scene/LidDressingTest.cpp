// The lid's picture beyond its own turn: the inside that shows once it is open, the cam spring
// bending between the stops, and the bounce at either stop that rests exactly on it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/lighter/CoverLighter.h"
#include "app/scene/LidBounce.h"
#include "app/scene/LidInside.h"
#include "app/scene/LighterScreen.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

// Moves the lid by setting its openCover value directly, steps the world at 60 frames a second and
// reads back what is drawn: the turn of the cover and of the cam spring, and the opacity of the
// inside. The inside and the bounce both follow openCover during a step, so each change needs at
// least one step before it is checked. The metal's tint is asked for by sprite path, without
// moving the lid.
constexpr float kLidDressingDt = 1.f / 60;

class LidDressingTest : public ::testing::Test {
 protected:
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  CoverLighter* lid = nullptr;
  LidInside* inside = nullptr;
  LidBounce* bounce = nullptr;

  void SetUp() override {
    world.Service<engine::EventSystem>();
    BuildLighterScreen(world, {});
    world.Step(kLidDressingDt);
    lid = world.FindFirst<CoverLighter>(false);
    inside = world.FindFirst<LidInside>(false);
    bounce = world.FindFirst<LidBounce>(false);
    ASSERT_TRUE(lid && inside && bounce && inside->inside.Get() && inside->camSpring.Get());
  }
  // The lid's drawn turn about z, degrees.
  float LidDegrees() const {
    // For a turn about z alone, z and w are the sine and cosine of half the angle, so twice their
    // arctangent gives it back. Fully open, z = -0.866 and w = 0.5 give -60, doubled to -120.
    const engine::Quat q = inside->coverTrans->GetTransform().LocalRotation();
    return glm::degrees(2.f * std::atan2(q.z, q.w));
  }
  float SpringDegrees() const {
    const engine::Quat q = inside->camSpring->GetTransform().LocalRotation();
    return glm::degrees(2.f * std::atan2(q.z, q.w));
  }
};

TEST_F(LidDressingTest, TheInsideShowsOnlyOnceTheLidIsOpenAndTheSpringBendsBetweenTheStops) {
  struct Case {
    float open;
    float insideAlpha;
    bool springBent;
  };
  // The fade is confined to the middle: nothing at 0.44, all there at 0.56. The last case shuts
  // the lid again to show that the inside hides on the way back too.
  for (const Case c : {Case{0, 0, false}, Case{0.3f, 0, true}, Case{0.44f, 0, true}, Case{0.56f, 1, true},
                       Case{0.8f, 1, true}, Case{1, 1, false}, Case{0, 0, false}}) {
    lid->openCover.SetValue(c.open);
    for (int i = 0; i < 20; ++i) world.Step(kLidDressingDt);  // past any bounce
    EXPECT_FLOAT_EQ(inside->inside->color.a, c.insideAlpha) << "open " << c.open;
    EXPECT_EQ(std::abs(SpringDegrees()) > 1.f, c.springBent) << "open " << c.open;
  }
  // Half open the two pictures cross: neither is all there.
  lid->openCover.SetValue(0.5f);
  world.Step(kLidDressingDt);
  EXPECT_GT(inside->inside->color.a, 0.2f);
  EXPECT_LT(inside->inside->color.a, 0.8f);
}

TEST_F(LidDressingTest, TheInsideIsLinedInTheFinishsOwnMetal) {
  const engine::Color brass = LidInside::TintFor("sprites/lighter/lid_brass");
  const engine::Color chrome = LidInside::TintFor("sprites/lighter/lid_chrome");
  EXPECT_LT(brass.b, brass.r);
  EXPECT_EQ(chrome, engine::Color::White());
}

TEST_F(LidDressingTest, AtEitherStopTheLidReboundsIntoItsTravelAndRestsExactlyOnTheStop) {
  const float range = -120;
  for (const float stop : {1.f, 0.f}) {
    // Starting a little off the stop makes the next change an arrival, which is what sets off the
    // rebound.
    lid->openCover.SetValue(stop == 1.f ? 0.9f : 0.1f);
    world.Step(kLidDressingDt);
    lid->openCover.SetValue(stop);
    std::vector<float> offStop;  // degrees into the lid's travel, per frame
    for (int i = 0; i < 15; ++i) {
      world.Step(kLidDressingDt);
      // Both branches count degrees away from the stop as positive: drawn at -115 by the open stop
      // gives 5, and drawn at -5 by the shut stop gives 5 as well.
      offStop.push_back(stop == 1.f ? LidDegrees() - range : -LidDegrees());
    }
    float most = 0;
    for (float d : offStop) {
      EXPECT_GE(d, -1e-3f) << "never past the stop " << stop;
      most = std::max(most, d);
    }
    EXPECT_GT(most, 2.f) << "a visible rebound at " << stop;
    EXPECT_LT(most, 8.f) << "a small one";
    EXPECT_FALSE(bounce->Bouncing());
    // At rest the lid is exactly where its own turn puts it.
    const engine::Quat rest = engine::AngleAxisDegrees(range * stop, {0, 0, 1});
    // Compared without a tolerance: the rebound may leave no remainder in the rotation.
    EXPECT_EQ(inside->coverTrans->GetTransform().LocalRotation(), rest) << "stop " << stop;
    EXPECT_FLOAT_EQ(lid->openCover.Value(), stop) << "the lid's own value is untouched";
  }
}

TEST_F(LidDressingTest, ADragDuringTheBounceEndsItAndTheLidFollowsTheDrag) {
  lid->openCover.SetValue(0.9f);
  world.Step(kLidDressingDt);
  lid->openCover.SetValue(1.f);
  world.Step(kLidDressingDt);
  world.Step(kLidDressingDt);
  ASSERT_TRUE(bounce->Bouncing());
  // A single step has to end the rebound and put the lid at its plain turn, -120 * 0.7 = -84
  // degrees.
  lid->openCover.SetValue(0.7f);
  world.Step(kLidDressingDt);
  EXPECT_FALSE(bounce->Bouncing());
  EXPECT_NEAR(LidDegrees(), -120 * 0.7f, 1e-3f);
}

}  // namespace
}  // namespace app
