// Transform helpers: each reaches its end from where the transform stood, single axes leave
// the others alone, and destroying the object stops them.
#include <functional>

#include "platform/engine/scene/SceneObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenFixture.h"

namespace tween::testing {
namespace {

using engine::Transform;
using engine::Vec3;

// Runs every transform helper through one parameterised test, then checks the special cases
// separately. A row supplies a function that starts the tween, one that reads the affected
// property back, and the value to reach. The shared body places a child under a moved and scaled
// parent, starts the tween and checks it halfway and at the end. The later tests cover tweens
// sharing a transform, rotation and destruction of the object.
struct HelperCase {
  const char* name;
  std::function<TweenHandle(Transform&)> start;  // over 0.3 s
  std::function<Vec3(const Transform&)> read;
  Vec3 expected;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one TweenTest already has.
class TransformHelper : public TweenTest, public ::testing::WithParamInterface<HelperCase> {};

TEST_P(TransformHelper, ReachesItsEndFromWhereTheTransformStood) {
  const HelperCase& c = GetParam();
  engine::SceneObject& parent = world.CreateObject("parent");
  // The parent's offset and scale make local and world values differ: local (1, 2, 3) stands at
  // world (102, 4, 6), so a helper working in the wrong space misses its target.
  parent.GetTransform().SetLocalPosition({100, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  engine::SceneObject& object = world.CreateObject("object", &parent);
  Transform& t = object.GetTransform();
  t.SetLocalPosition({1, 2, 3});
  t.SetLocalScale({1, 2, 3});
  // Must be read before the tween starts, as the halfway check needs the original value.
  const Vec3 before = c.read(t);
  // Linear easing makes the halfway value the plain average of start and end: PositionX goes from
  // 102 to 90 and must read 96 in the middle, with y and z still 4 and 6.
  c.start(t).SetEase(ease::Linear);
  world.RunFor(0.15f);
  const Vec3 middle = c.read(t);
  EXPECT_NEAR(glm::length(middle - (before + c.expected) * 0.5f), 0, 1e-3f) << "halfway";
  world.RunFor(0.15f);
  EXPECT_NEAR(glm::length(c.read(t) - c.expected), 0, 1e-4f);
}

Vec3 Local(const Transform& t) { return t.LocalPosition(); }
Vec3 WorldPos(const Transform& t) { return t.Position(); }
Vec3 LocalScale(const Transform& t) { return t.LocalScale(); }

INSTANTIATE_TEST_SUITE_P(
    Helpers, TransformHelper,
    ::testing::Values(
        HelperCase{"Position",
                   [](Transform& x) {
                     // A world target: under this parent it means a local position of (5, 5, 0).
                     return Position(x, {110, 10, 0}, 0.3f);
                   },
                   WorldPos,
                   {110, 10, 0}},
        HelperCase{"PositionX", [](Transform& x) { return PositionX(x, 90, 0.3f); }, WorldPos, {90, 4, 6}},
        HelperCase{"PositionY", [](Transform& x) { return PositionY(x, -4, 0.3f); }, WorldPos, {102, -4, 6}},
        HelperCase{"LocalPosition",
                   [](Transform& x) {
                     return LocalPosition(x, {5, 6, 7}, 0.3f);
                   },
                   Local,
                   {5, 6, 7}},
        HelperCase{"LocalX", [](Transform& x) { return LocalX(x, -9, 0.3f); }, Local, {-9, 2, 3}},
        HelperCase{"LocalY", [](Transform& x) { return LocalY(x, 8, 0.3f); }, Local, {1, 8, 3}},
        HelperCase{"ScaleVector",
                   [](Transform& x) {
                     // Passes a separate end for each axis, zero included, while the next case
                     // gives one number for all three.
                     return Scale(x, Vec3{1, 0, 0}, 0.3f);
                   },
                   LocalScale,
                   {1, 0, 0}},
        HelperCase{"ScaleUniform", [](Transform& x) { return Scale(x, 4.f, 0.3f); }, LocalScale, {4, 4, 4}},
        HelperCase{"ScaleX", [](Transform& x) { return ScaleX(x, 50, 0.3f); }, LocalScale, {50, 2, 3}}),
    [](const ::testing::TestParamInfo<HelperCase>& p) { return std::string(p.param.name); });

TEST_F(TweenTest, SingleAxisTweensOfOneTransformRunTogether) {
  Transform& t = world.CreateObject("ik").GetTransform();
  LocalX(t, 10, 0.2f);
  // Outlasts the x tween by 0.2 s. If it wrote a whole remembered position instead of y alone, x
  // would not stay at 10.
  LocalY(t, 20, 0.4f);
  world.RunFor(0.4f);
  EXPECT_EQ(t.LocalPosition(), Vec3(10, 20, 0));
}

TEST_F(TweenTest, LocalEulerZTurnsTheShortWayAndKeepsTheOtherAngles) {
  Transform& t = world.CreateObject("hook").GetTransform();
  t.SetLocalEulerAngles({0, 0, 350});
  LocalEulerZ(t, 10, 0.2f).SetEase(ease::Linear);
  world.RunFor(0.1f);
  // From 350 to 10 is a turn of 20 degrees, so halfway lies on the wrap, where rounding may yield
  // a value just above 0 or just below 360. Both are accepted.
  const float mid = t.LocalEulerAngles().z;
  EXPECT_TRUE(mid < 1e-3f || mid > 360 - 1e-3f) << mid;  // through 0, not through 180
  world.RunFor(0.1f);
  EXPECT_NEAR(t.LocalEulerAngles().z, 10, 1e-3f);
}

TEST_F(TweenTest, LocalRotationEndsExactlyOnItsTarget) {
  Transform& t = world.CreateObject("lid").GetTransform();
  const engine::Quat to = engine::EulerDegrees({0, 0, 120});
  LocalRotation(t, to, 0.3f);
  world.RunFor(0.3f);
  // Exact equality requires the last write to be the normalised target itself, since an
  // interpolated result could differ in its last bits.
  EXPECT_EQ(t.LocalRotation(), glm::normalize(to));
}

TEST_F(TweenTest, DestroyingTheObjectStopsItsTransformTweens) {
  engine::SceneObject& object = world.CreateObject("flame");
  bool completed = false;
  Scale(object.GetTransform(), 3.f, 0.5f).OnComplete([&] { completed = true; });
  // One step gets the tween under way, so the destruction hits a running tween.
  world.Step(kFrame);
  object.Destroy();
  // Runs well past the 0.5 s duration, so a tween that survived would have completed by now.
  world.RunFor(1);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace tween::testing
