// Particles (rate, lifetime, gravity, stop) and the bone rig's pose and drawing.
#include <gtest/gtest.h>

#include "platform/engine/render/BoneRig.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/SceneRenderer.h"

using namespace engine;

namespace {

TEST(ParticleEmitter, EmitsAtItsRateFallsWithGravityAndDiesAtTheEndOfLife) {
  World world(7);
  SceneObject& o = world.CreateObject("sparks");
  o.GetTransform().SetPosition({540, 960, 0});
  auto& e = o.AddComponent<ParticleEmitter>();
  e.rateOverTime = 100;
  e.lifetime = {10, 10};
  e.speed = {0, 0};
  e.gravity = {0, -100};
  world.Step(0.01f);  // starts
  e.Play();
  world.RunFor(0.5f, 0.01f);
  EXPECT_NEAR(static_cast<float>(e.AliveCount()), 50.f, 1.f);

  DrawList list;
  BuildDrawList(world, list);
  ASSERT_EQ(list.items.size(), 1u) << "all particles in one batch";
  EXPECT_EQ(list.items[0].indexCount, e.AliveCount() * 6);
  EXPECT_EQ(list.items[0].blend, BlendMode::Additive);
  EXPECT_GT(list.vertices.front().position.y, 960.f) << "the oldest has fallen (y down on the canvas)";

  e.Stop();
  e.lifetime = {0.1f, 0.1f};
  world.RunFor(0.5f, 0.01f);
  EXPECT_EQ(e.AliveCount(), 50u) << "stopping keeps the living ones";
  e.Clear();
  e.Play();
  world.RunFor(0.5f, 0.01f);
  EXPECT_LE(e.AliveCount(), 11u) << "short-lived particles die";
}

TEST(ParticleEmitter, RespectsTheCapAndStandsStillAtTimeScaleZero) {
  World world;
  auto& e = world.CreateObject("e").AddComponent<ParticleEmitter>();
  e.maxParticles = 5;
  e.Emit(10);
  EXPECT_EQ(e.AliveCount(), 5u);
  world.Step(0.01f);
  world.GetClock().timeScale = 0;
  e.Play();
  world.RunFor(1.f);
  EXPECT_EQ(e.AliveCount(), 5u);
}

TEST(ParticleEmitter, AStepOwingCountlessParticlesFillsTheEmitterToItsCapAndEnds) {
  World world;
  auto& e = world.CreateObject("e").AddComponent<ParticleEmitter>();
  e.maxParticles = 50;
  e.lifetime = {100, 100};
  e.SetRate(1e30f);
  e.Play();
  world.GetClock().timeScale = 1e20f;
  world.Step(1.f / 60);
  EXPECT_EQ(e.AliveCount(), 50u);
  world.Step(1.f / 60);
  EXPECT_EQ(e.AliveCount(), 50u);
}

struct RigWorld {
  World world;
  SceneObject& flame = world.CreateObject("flame");
  SceneObject& bones = world.CreateObject("bones", &flame);
  SceneObject& ikMain = world.CreateObject("ikMain", &flame);
  SceneObject& ikDop = world.CreateObject("ikDop", &flame);
  BoneRig& rig = flame.AddComponent<BoneRig>();
  RigWorld() {
    flame.GetTransform().SetPosition({540, 1000, 0});
    bones.GetTransform().SetLocalEulerAngles({0, 0, 90});  // the bone's x points up
    bones.GetTransform().SetLocalScale({100, 1, 1});
    ikMain.GetTransform().SetLocalPosition({0, 400, 0});
    ikDop.GetTransform().SetLocalPosition({0, 150, 0});
    rig.root = &bones;
    rig.mainTarget = &ikMain;
    rig.secondTarget = &ikDop;
    rig.restLength = 3;
    world.Step(0.016f);
  }
};

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(BoneRig, StandsUprightReachesItsLengthAndLeansTowardsTheMainTarget) {
  RigWorld w;
  ExpectNear(w.rig.Pose().tip, {0, 300});
  w.bones.GetTransform().SetLocalScale({30, 1, 1});
  ExpectNear(w.rig.Pose().tip, {0, 90});

  w.bones.GetTransform().SetLocalScale({100, 1, 1});
  w.ikMain.GetTransform().SetLocalPosition({-400, 400, 0});
  const auto pose = w.rig.Pose();
  EXPECT_NEAR(glm::length(pose.tip), 300.f, 1e-3f);
  EXPECT_NEAR(pose.tip.x, -300.f / std::sqrt(2.f), 1e-3f) << "45 degrees towards the target";
  ExpectNear(pose.control, {0, 150});  // the base still leaves the wick upwards

  w.ikDop.GetTransform().SetLocalPosition({10, 150, 0});
  ExpectNear(w.rig.Pose().control, {10, 150});
}

TEST(BoneRig, DrawsAStripThatTheObjectsScaleCanSquashToNothing) {
  RigWorld w;
  DrawList list;
  BuildDrawList(w.world, list);
  ASSERT_EQ(list.items.size(), 1u);
  float top = 1e9f, bottom = -1e9f;
  for (const Vertex& v : list.vertices) {
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  EXPECT_NEAR(bottom - top, 300.f, 1.f);

  w.flame.GetTransform().SetLocalScale({1, 0, 0});
  BuildDrawList(w.world, list);
  for (const Vertex& v : list.vertices) EXPECT_NEAR(v.position.y, 1920.f - 1000.f, 1e-3f);
}

}  // namespace
