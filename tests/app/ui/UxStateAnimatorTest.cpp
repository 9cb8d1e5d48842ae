// The keyframe animator: posing between keyframes by a fractional value, values that leave the
// pose alone, the value tween restarting from where it stands, and the static calls by name.
#include <gtest/gtest.h>

#include "app/ui/UxStateAnimator.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

using engine::Vec3;

// Keyframed owns a world with a single animator and three keyframes, each a position, Euler angles
// and a scale. The whole part of stateValue picks a keyframe and the fraction blends towards the
// next one. The tests change that value directly, through a tween or through the static calls,
// which get only a name, and then read the transform. Direct writes pose the object at once, while
// tweens need the world to run.
struct Keyframed {
  engine::World world;
  engine::SceneObject* obj = nullptr;
  UxStateAnimator* anim = nullptr;

  explicit Keyframed(const std::string& name = "door") {
    // Activation waits for the end of the scope, so the name and the keyframes are in place by
    // then.
    engine::World::BuildScope scope(world);
    obj = &world.CreateObject(name);
    anim = &obj->AddComponent<UxStateAnimator>();
    anim->nameObj = name;
    anim->stateList = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{100, 0, 0}, {0, 0, 90}, {2, 2, 2}},
        {{100, 200, 0}, {0, 0, 90}, {4, 4, 4}},
    };
  }
  Vec3 Pos() const { return obj->GetTransform().LocalPosition(); }
};

void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST(UxStateAnimator, PosesBetweenKeyframesAndLeavesThePoseAloneOutsideThem) {
  struct Case {
    float value;
    Vec3 pos, scale;
    float angleZ;
  };
  // No keyframe uses -7, so a pose that was written by mistake cannot pass for an untouched one.
  const Vec3 untouched{-7, -7, -7};
  // At 1.25 the pose is a quarter of the way from keyframe 1 to 2: y is 0.25 * 200 = 50 and the
  // scale 2 + 0.25 * 2 = 2.5. The value 2.0 names the last keyframe, which has no next one to
  // blend with, so the pose stays as it was.
  for (const Case& c : {
           Case{0.5f, {50, 0, 0}, {1.5f, 1.5f, 1.5f}, 45},
           Case{1.25f, {100, 50, 0}, {2.5f, 2.5f, 2.5f}, 90},
           Case{2.0f, untouched, untouched, 0},
           Case{-0.5f, untouched, untouched, 0},
           Case{7.0f, untouched, untouched, 0},
       }) {
    SCOPED_TRACE(c.value);
    Keyframed k;
    k.obj->GetTransform().SetLocalPosition(untouched);
    k.obj->GetTransform().SetLocalScale(untouched);
    k.anim->stateValue.SetValue(c.value);
    ExpectNear(k.Pos(), c.pos);
    ExpectNear(k.obj->GetTransform().LocalScale(), c.scale);
    EXPECT_NEAR(k.obj->GetTransform().LocalEulerAngles().z, c.angleZ, 1e-2f);
  }
}

TEST(UxStateAnimator, FollowsTheValueOnlyWhileActive) {
  Keyframed k;
  k.anim->stateValue.SetValue(0.5f);
  k.obj->SetActive(false);
  k.anim->stateValue.SetValue(1.0f);
  // The pose still belongs to 0.5, because the change to 1.0 came while the object was inactive.
  ExpectNear(k.Pos(), {50, 0, 0});
  k.obj->SetActive(true);  // the current value at once
  ExpectNear(k.Pos(), {100, 0, 0});
}

TEST(UxStateAnimator, PlayAnimaTweensFromTheCurrentValueAndASecondCallRestartsFromWhereItIs) {
  Keyframed k;
  UxStateAnimator::SetStateValue("door", 0.4f);
  EXPECT_FLOAT_EQ(k.anim->stateValue.Value(), 0.4f);

  // With the last argument true the given start of 0 is ignored: half of the way from 0.4 to 1 is
  // 0.4 + 0.5 * 0.6 = 0.7.
  UxStateAnimator::PlayAnima("door", 1, 0, 1, tween::Ease::Linear, true);
  k.world.RunFor(0.5f, 0.05f);
  EXPECT_NEAR(k.anim->stateValue.Value(), 0.7f, 1e-4f);
  ExpectNear(k.Pos(), {70, 0, 0});

  // The restart takes a full second again for the remaining 0.3, so after half of it the value is
  // 0.7 + 0.15 = 0.85.
  UxStateAnimator::PlayAnima("door", 1, 0, 1, tween::Ease::Linear, true);
  k.world.RunFor(0.5f, 0.05f);
  EXPECT_NEAR(k.anim->stateValue.Value(), 0.85f, 1e-4f);  // from 0.7, not from 0.4's path
  k.world.RunFor(0.6f, 0.05f);
  EXPECT_FLOAT_EQ(k.anim->stateValue.Value(), 1.f);

  // isCurrentPos false starts at `start`.
  k.anim->TweenAnimator(1, 2, 1, tween::Ease::Linear, false);
  // The value leaves 1 for the given start of 2 and runs down to 1, so a quarter of a second gives
  // 2 - 0.25 = 1.75.
  k.world.Step(0.25f);
  EXPECT_NEAR(k.anim->stateValue.Value(), 1.75f, 1e-4f);
}

TEST(UxStateAnimator, StaticCallsReachOnlyActiveSceneAnimatorsOfTheName) {
  Keyframed k;
  k.obj->SetActive(false);
  UxStateAnimator::SetStateValue("door", 0.5f);
  UxStateAnimator::PlayAnima("door", 1, 0, 1, tween::Ease::Linear, false);
  // This outlasts the one-second tween, so a tween that had reached the inactive animator would
  // have left the value at 1.
  k.world.RunFor(1.1f);
  EXPECT_EQ(k.anim->stateValue.Value(), 0.f);
  EXPECT_EQ(UxStateAnimator::FindAnimator("door"), k.anim);  // found though inactive
  EXPECT_EQ(UxStateAnimator::FindAnimator("window"), nullptr);

  k.world.RegisterTemplate("tpl", [](engine::World& world, engine::SceneObject* parent) -> engine::SceneObject& {
    engine::SceneObject& o = world.CreateObject("tpl", parent);
    o.AddComponent<UxStateAnimator>().nameObj = "shutter";
    return o;
  });
  EXPECT_EQ(UxStateAnimator::FindAnimator("shutter"), nullptr);
}

}  // namespace
}  // namespace app
