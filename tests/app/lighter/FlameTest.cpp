// The flame: lighting on spark messages, the flicker shakes, going out, and the tilt that sets
// its length and lean from the accelerometer while it burns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/core/MsgBase.h"
#include "app/core/UxShareData.h"
#include "app/lighter/Flame.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace app {
namespace {

using engine::Vec3;

// Drives a Flame in a simulated world and checks what its transforms show after a given stretch of
// time. Most tests build a FlameRig, publish a spark or set isOn directly, step the world, and
// read scale, length and lean back from the rig's objects. Tilt goes in through the world's Input,
// so its effect appears only after the flame has sampled it during later steps. A flame must be
// burning for tilt to count, which is why the tilt tests light it first.
constexpr float kFrame = 1.f / 60;
const Vec3 kDopRest{5, 5, 0};

// A flame with its four transforms as children, started; `sender` publishes the sparks.
struct FlameRig {
  // Must stay the first member: the references below are initialised in declaration order from
  // this world.
  engine::World world;
  engine::SceneObject& root = world.CreateObject("flame");
  engine::SceneObject& body = world.CreateObject("body", &root);
  engine::SceneObject& bones = world.CreateObject("bones", &root);
  engine::SceneObject& ikMain = world.CreateObject("ikMain", &root);
  engine::SceneObject& ikDop = world.CreateObject("ikDop", &root);
  UxShareData& sender = world.CreateObject("wheel").AddComponent<UxShareData>();
  Flame& flame = root.AddComponent<Flame>();

  FlameRig() {
    // The rest position is not the origin, so a shake that ended at zero instead of where it began
    // would fail the comparisons with kDopRest.
    ikDop.GetTransform().SetLocalPosition(kDopRest);
    // The links are set after AddComponent but before the first step, so the flame finds them when
    // it starts. A flame started without them logs errors instead.
    flame.flameTrans = &body;
    flame.bonesTrans = &bones;
    flame.ikMainTrans = &ikMain;
    flame.ikDopTrans = &ikDop;
    world.Step(kFrame);
  }
  // The payload is a sample drag step; the flame lights on the message id alone.
  void Spark() { Publish(world, MsgBase::Create(&sender, UxShareData::MSG_SPARK_FOR_FLAME, -10.f)); }
  Vec3 Scale() const { return root.GetTransform().LocalScale(); }
  float Length() const { return bones.GetTransform().LocalScale().x; }
  float Lean() const { return ikMain.GetTransform().LocalPosition().x; }
  // Half a second outlasts the 0.3 s growth, so callers begin with a full-size flame whose first
  // tilt has settled.
  void Lit() {
    Spark();
    world.RunFor(0.5f);
  }
};

TEST(Flame, StartsSquashedAndASparkGrowsItWithAnOvershootWhileTheShakesBegin) {
  FlameRig rig;
  rig.world.RunFor(0.2f);
  EXPECT_FALSE(rig.flame.isOn.Value());
  EXPECT_EQ(rig.Scale(), Vec3(1, 0, 0));

  rig.Spark();
  EXPECT_TRUE(rig.flame.isOn.Value());
  EXPECT_TRUE(rig.flame.IsRoutineRunning("CrtShake"));
  // Maxima are gathered over all the frames because a flicker may pass close to rest in any single
  // one.
  float highest = 0, bodyShake = 0, dopShake = 0;
  for (int i = 0; i < 18; ++i) {  // 0.3 s
    rig.world.Step(kFrame);
    highest = std::max(highest, rig.Scale().y);
    const Vec3 body = rig.body.GetTransform().LocalScale();
    EXPECT_EQ(body.x, 1);
    EXPECT_EQ(body.z, 1);
    bodyShake = std::max(bodyShake, std::abs(body.y - 1));
    const Vec3 dop = rig.ikDop.GetTransform().LocalPosition() - kDopRest;
    // Each axis keeps within 10 units of rest, with 0.001 for float rounding. The sum of both axes
    // is used only to show that there is movement.
    EXPECT_LE(std::max(std::abs(dop.x), std::abs(dop.y)), 10.001f);
    dopShake = std::max(dopShake, std::abs(dop.x) + std::abs(dop.y));
  }
  EXPECT_GT(highest, 1.05f) << "overshoots before it settles";
  // Exact equality after 18 frames also means that the growth must be over within 0.3 s.
  EXPECT_EQ(rig.Scale(), Vec3(1, 1, 1));
  EXPECT_GT(bodyShake, 0.01f);
  EXPECT_LE(bodyShake, 0.05f);
  EXPECT_GT(dopShake, 1.f);
}

TEST(Flame, SparksWhileBurningChangeNothing) {
  FlameRig rig;
  rig.Lit();
  // No step runs between the two counts, so only the extra sparks could change the number.
  const std::size_t tweens = rig.world.Service<tween::TweenManager>().ActiveCount();
  rig.Spark();
  rig.Spark();
  EXPECT_EQ(rig.world.Service<tween::TweenManager>().ActiveCount(), tweens)
      << "no second grow tween and no second shake routine";
  for (int i = 0; i < 18; ++i) {
    rig.world.Step(kFrame);
    ASSERT_EQ(rig.Scale(), Vec3(1, 1, 1));
  }
}

TEST(Flame, GoingOutStopsTheShakesSquashesItAndLeavesTheRigAtRest) {
  FlameRig rig;
  rig.Lit();
  // Nothing is published to put the flame out: writing isOn is enough, and the routine has to stop
  // at once, before the next step.
  rig.flame.isOn.SetValue(false);
  EXPECT_FALSE(rig.flame.IsRoutineRunning("CrtShake"));
  rig.world.RunFor(0.05f);
  EXPECT_GT(rig.Scale().y, 0);
  EXPECT_LT(rig.Scale().y, 1);
  rig.world.RunFor(0.1f);  // 0.15 s in all
  EXPECT_EQ(rig.Scale(), Vec3(1, 0, 0));
  // The extra time would let a leftover shake or tilt tween show itself before the rest pose and
  // the zero count are checked.
  rig.world.RunFor(0.3f);
  EXPECT_EQ(rig.body.GetTransform().LocalScale(), Vec3(1, 1, 1)) << "the flicker does not drift";
  EXPECT_EQ(rig.ikDop.GetTransform().LocalPosition(), kDopRest);
  EXPECT_EQ(rig.world.Service<tween::TweenManager>().ActiveCount(), 0u);

  rig.Spark();  // lights again
  EXPECT_TRUE(rig.flame.IsRoutineRunning("CrtShake"));
  rig.world.RunFor(0.3f);
  EXPECT_EQ(rig.Scale(), Vec3(1, 1, 1));
}

TEST(Flame, TiltSetsLengthAndLean) {
  struct Case {
    Vec3 a;
    float length, lean;
  };
  // In these rows lean is -400 times a.x, held within 500 either way: 0.5 gives -200, while 2
  // would give -800 and stops at -500. Length stays between 10 and 110 and is 30 wherever a.y is
  // 0.
  const Case cases[] = {
      {{0.5f, -0.5f, 0}, 65, -200}, {{2, 0, 0}, 30, -500}, {{0, 0.2f, 0}, 10, 0},
      {{0, -1, 0}, 100, 0},         {{1, 0, 0}, 30, -400}, {{-1, 0, 0}, 30, 400},
      {{0, 1, 0}, 10, 0},           {{0, -2, 0}, 110, 0},  {{-3, -1, 0}, 110, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.x << ", " << c.a.y);
    // A fresh rig for each row keeps one row's length and lean from carrying over into the next.
    FlameRig rig;
    rig.Spark();
    engine::Input::Of(rig.world).SetAcceleration(c.a);
    rig.world.RunFor(0.5f);
    EXPECT_NEAR(rig.Length(), c.length, 1e-4f);
    EXPECT_NEAR(rig.Lean(), c.lean, 1e-4f);
    EXPECT_EQ(rig.bones.GetTransform().LocalScale().y, 1) << "only the x scale is the length";
    EXPECT_EQ(rig.ikMain.GetTransform().LocalPosition().y, 0) << "only local x is the lean";
  }
}

TEST(Flame, TiltTweensEachSampleOverTheSamplingPeriod) {
  FlameRig rig;
  // Pointing straight down gives lean 0, so the later move to -400 has a known start.
  engine::Input::Of(rig.world).SetAcceleration({0, -1, 0});
  rig.Lit();
  engine::Input::Of(rig.world).SetAcceleration({1, -1, 0});  // lean -400
  float previous = rig.Lean();
  int moving = 0;
  for (int i = 0; i < 30; ++i) {
    rig.world.Step(kFrame);
    // Equal values are allowed because the lean may stand still for a frame; the counter below
    // records the frames that did move.
    EXPECT_LE(rig.Lean(), previous) << "moves one way only";
    if (rig.Lean() < previous) ++moving;
    previous = rig.Lean();
  }
  EXPECT_FLOAT_EQ(rig.Lean(), -400);
  EXPECT_GE(moving, 5) << "eased in over frames, not jumped";
}

TEST(Flame, WhileOutTiltingDoesNotMoveIt) {
  FlameRig rig;
  engine::Input::Of(rig.world).SetAcceleration({1, 0, 0});
  rig.Lit();
  ASSERT_FLOAT_EQ(rig.Lean(), -400);
  rig.flame.isOn.SetValue(false);
  rig.world.RunFor(0.2f);
  // Had it still been sampled, this reading would have taken the lean to +400.
  engine::Input::Of(rig.world).SetAcceleration({-1, -1, 0});
  rig.world.RunFor(0.5f);
  EXPECT_FLOAT_EQ(rig.Lean(), -400);
  EXPECT_FLOAT_EQ(rig.Length(), 30);
  // The stored sample is the old one too, so it is the sampling that stops and not just the
  // movement.
  EXPECT_EQ(rig.flame.acceleration.Value(), Vec3(1, 0, 0));
}

TEST(Flame, OnlySparkMessagesLightItAndOnlyWhileItExists) {
  engine::World world;
  UxShareData& sender = world.CreateObject("wheel").AddComponent<UxShareData>();
  Publish(world, MsgBase::Create(&sender, UxShareData::MSG_SPARK_FOR_FLAME, -10.f));
  Flame& flame = world.CreateObject("flame").AddComponent<Flame>();
  world.RunFor(0.2f);
  EXPECT_FALSE(flame.isOn.Value()) << "a spark before the flame existed is lost";
  // These come from the same sender as the sparks, so the flame has to choose by message id.
  Publish(world, MsgBase::Create(&sender, UxShareData::MSG_SET_COLOR, {}));
  Publish(world, MsgBase::Create(&sender, UxShareData::MSG_SHOW_RATE_US, true));
  EXPECT_FALSE(flame.isOn.Value());
  Publish(world, MsgBase::Create(&sender, UxShareData::MSG_SPARK_FOR_FLAME, std::any{}));
  EXPECT_TRUE(flame.isOn.Value()) << "the data is not read";

  // The step gives the destruction a frame to take effect. There is no expectation after it: the
  // test passes if the last spark and the steps run without trouble.
  flame.Owner().Destroy();
  world.Step(kFrame);
  Publish(world, MsgBase::Create(&sender, UxShareData::MSG_SPARK_FOR_FLAME, -10.f));  // nobody hears it
  world.RunFor(0.2f);
}

TEST(Flame, MissingSceneLinksAreLoggedAndSkipped) {
  // Capturing starts before the rig is built, so errors from either flame's start are counted.
  engine::LogCapture log;
  FlameRig rig;
  // A second flame in the same world, with no links at all.
  Flame& bare = rig.world.CreateObject("bare").AddComponent<Flame>();
  rig.world.Step(kFrame);
  // One error for each of the bare flame's four links; the fully linked rig adds none.
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 4u);
  rig.Lit();  // lights both
  EXPECT_TRUE(bare.isOn.Value());
  // Growth scales the flame's own object, so it works even with no link set.
  EXPECT_EQ(bare.GetTransform().LocalScale(), Vec3(1, 1, 1));
}

}  // namespace
}  // namespace app
