// Particles (rate, lifetime, gravity, stop) and the bone rig's pose and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/render/BoneRig.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/SceneRenderer.h"

using namespace engine;

namespace {

// With a lifetime of 10 seconds and a speed of 0, nothing dies or moves by itself during the first
// half second, so the count shows the rate alone and the movement gravity alone.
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
  // 100 a second for 0.5 seconds is 50; the tolerance of one allows for rounding over the 50 small
  // steps.
  world.RunFor(0.5f, 0.01f);
  EXPECT_NEAR(static_cast<float>(e.AliveCount()), 50.f, 1.f);

  DrawList list;
  BuildDrawList(world, list);
  ASSERT_EQ(list.items.size(), 1u) << "all particles in one batch";
  // Each particle is a quad of two triangles, hence six indices.
  EXPECT_EQ(list.items[0].indexCount, e.AliveCount() * 6);
  EXPECT_EQ(list.items[0].blend, BlendMode::Additive);
  EXPECT_GT(list.vertices.front().position.y, 960.f) << "the oldest has fallen (y down on the canvas)";

  e.Stop();
  // Lifetime is fixed when a particle is born. The 50 already alive keep their 10 seconds, so they
  // survive the next half second despite the new 0.1.
  e.lifetime = {0.1f, 0.1f};
  world.RunFor(0.5f, 0.01f);
  EXPECT_EQ(e.AliveCount(), 50u) << "stopping keeps the living ones";
  e.Clear();
  e.Play();
  world.RunFor(0.5f, 0.01f);
  // At 100 a second, each living 0.1 seconds, about 10 are alive at once; 11 allows for one at the
  // boundary.
  EXPECT_LE(e.AliveCount(), 11u) << "short-lived particles die";
}

TEST(ParticleEmitter, RespectsTheCapAndStandsStillAtTimeScaleZero) {
  World world;
  auto& e = world.CreateObject("e").AddComponent<ParticleEmitter>();
  e.maxParticles = 5;
  // Emit works without Play and before the first step, but is still held to the cap: 10 asked for,
  // 5 made.
  e.Emit(10);
  EXPECT_EQ(e.AliveCount(), 5u);
  world.Step(0.01f);
  world.GetClock().timeScale = 0;
  e.Play();
  world.RunFor(1.f);
  EXPECT_EQ(e.AliveCount(), 5u);
}

// The rate alone owes 1e30 / 60, about 1.7e28 particles, in a sixtieth of a second, more than a
// 64-bit integer can hold. Emission must therefore be bounded by the room left in the emitter, not
// by counting down what is owed, or the step would not end.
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

// Length is speed times streakSeconds, held within streakLength: 500 * 0.04 = 20 stays as it is,
// while 5000 * 0.04 = 200 is cut to 60.
TEST(ParticleEmitter, AStreakIsDrawnAlongItsVelocityAsLongAsItsSpeedSaysInItsColourOfTheMoment) {
  struct Case {
    float speed, length;  // a slow one is as long as its speed says, a fast one its longest
  };
  for (const Case c : {Case{500, 20}, Case{5000, 60}}) {
    World world;
    SceneObject& o = world.CreateObject("sparks");
    o.GetTransform().SetPosition({540, 960, 0});
    auto& e = o.AddComponent<ParticleEmitter>();
    e.streak = true;
    e.streakSeconds = 0.04f;
    e.streakLength = {4, 60};
    e.speed = {c.speed, c.speed};
    e.size = {6, 6};
    // A factor on the starting size, not a size in units: with 1 the width is still 6 at half
    // life.
    e.endSize = 1;
    e.lifetime = {1, 1};
    e.directionDegrees = 30;
    // Without spread or gravity the flight stays exactly at 30 degrees, so the drawn direction can
    // be compared closely.
    e.spreadDegrees = 0;
    e.gravity = {0, 0};
    e.colorOverLife = {{0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 0}}};
    world.Step(0.01f);
    e.Emit(1);
    world.RunFor(0.5f, 0.01f);
    ASSERT_EQ(e.AliveCount(), 1u);

    DrawList list;
    BuildDrawList(world, list);
    ASSERT_EQ(list.vertices.size(), 4u);
    const auto& v = list.vertices;
    // Corners 0 and 3 form the tail edge and 1 and 2 the head edge, so the midpoints give the
    // streak's axis.
    const Vec2 tail = 0.5f * (v[0].position + v[3].position);
    const Vec2 head = 0.5f * (v[1].position + v[2].position);
    const Vec2 along = head - tail;
    // The canvas's y points down: 30 degrees up is (cos 30, -sin 30) there.
    const Vec2 flight{std::cos(glm::radians(30.f)), -std::sin(glm::radians(30.f))};
    EXPECT_NEAR(glm::length(along), c.length, 1e-2f) << c.speed;
    EXPECT_NEAR(glm::dot(glm::normalize(along), flight), 1.f, 1e-5f) << "along the flight, tail behind";
    EXPECT_NEAR(glm::length(v[0].position - v[3].position), 6.f, 1e-3f) << "as wide as the particle";
    const Vec2 at = Vec2(e.Particles()[0].position.x, 1920 - e.Particles()[0].position.y);
    EXPECT_NEAR(glm::length(head - at), 0.f, 1e-3f) << "the head is the particle";
    EXPECT_NEAR(v[0].color.g, 1.f, 0.05f) << "half-way through its life: the middle key";
    EXPECT_NEAR(v[0].color.r, 0.f, 0.05f);
  }
}

// A collider works from one side and only between its ends. The three cases are a fall onto the
// floor, a fall past its end at x 100, and a rise from beneath.
TEST(ParticleEmitter, AParticleFlyingIntoAColliderBouncesBackSlowerAndOneFromBehindOrPastItsEndPassesThrough) {
  struct Case {
    float x, directionDegrees;
    bool bounces;
  };
  // A floor along y 0 from x -100 to 100, open upwards; the particle starts 100 above or below it.
  for (const Case c : {Case{0, -90, true}, Case{300, -90, false}, Case{0, 90, false}}) {
    World world;
    SceneObject& o = world.CreateObject("sparks");
    o.GetTransform().SetPosition({c.x, c.directionDegrees < 0 ? 100.f : -100.f, 0});
    auto& e = o.AddComponent<ParticleEmitter>();
    e.speed = {400, 400};
    e.spreadDegrees = 0;
    e.directionDegrees = c.directionDegrees;
    e.gravity = {0, 0};
    e.lifetime = {10, 10};
    e.colliders = {{{-100, 0}, {100, 0}, 0.5f, 0.f}};
    world.Step(0.01f);
    e.Emit(1);
    // At 400 a second the 100 units to the floor take 0.25 seconds, so half a second leaves time
    // to hit it and be on the way back at 400 * 0.5 = 200.
    world.RunFor(0.5f, 1.f / 60);
    ASSERT_EQ(e.AliveCount(), 1u);
    const ParticleEmitter::Particle& p = e.Particles()[0];
    if (c.bounces) {
      EXPECT_NEAR(p.velocity.y, 200.f, 1e-2f) << "turned back, at half the speed";
      EXPECT_GT(p.position.y, 0.f) << "off the floor's open side";
      EXPECT_EQ(p.bounces, 1);
    } else {
      EXPECT_NEAR(std::abs(p.velocity.y), 400.f, 1e-2f) << c.x << " " << c.directionDegrees;
      EXPECT_EQ(p.bounces, 0);
    }
  }
}

// Members initialise in the order written, and each one uses those above it: the world makes the
// flame, the flame is parent to the other three, and the rig is added to the flame. Reordering
// them would use references not yet set.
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
    // The flame's length is this times the x scale of the bones: 3 * 100 = 300.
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
  // The pose is relative to the flame object, so its position of (540, 1000) does not show here.
  ExpectNear(w.rig.Pose().tip, {0, 300});
  // Pose reads the transforms when called, so no step is needed after a change: 3 * 30 = 90.
  w.bones.GetTransform().SetLocalScale({30, 1, 1});
  ExpectNear(w.rig.Pose().tip, {0, 90});

  w.bones.GetTransform().SetLocalScale({100, 1, 1});
  // The target now lies up and to the left at 45 degrees. It sets the direction only: the tip
  // stays 300 away, at x -300 / sqrt(2), about -212, and does not reach for the target at (-400,
  // 400).
  w.ikMain.GetTransform().SetLocalPosition({-400, 400, 0});
  const auto pose = w.rig.Pose();
  EXPECT_NEAR(glm::length(pose.tip), 300.f, 1e-3f);
  EXPECT_NEAR(pose.tip.x, -300.f / std::sqrt(2.f), 1e-3f) << "45 degrees towards the target";
  ExpectNear(pose.control, {0, 150});  // the base still leaves the wick upwards

  w.ikDop.GetTransform().SetLocalPosition({10, 150, 0});
  // The control point follows the second target, and so bends the flame independently of the tip.
  ExpectNear(w.rig.Pose().control, {10, 150});
}

TEST(BoneRig, DrawsAStripThatTheObjectsScaleCanSquashToNothing) {
  RigWorld w;
  DrawList list;
  BuildDrawList(w.world, list);
  ASSERT_EQ(list.items.size(), 1u);
  // Started beyond any canvas position, so the first vertex replaces both.
  float top = 1e9f, bottom = -1e9f;
  for (const Vertex& v : list.vertices) {
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  EXPECT_NEAR(bottom - top, 300.f, 1.f);

  w.flame.GetTransform().SetLocalScale({1, 0, 0});
  // The list still holds the full-height strip, so the check below also needs BuildDrawList to
  // replace old content and not add to it. With a y scale of 0, each vertex falls to the flame's
  // own height, 1920 - 1000 = 920 on the canvas.
  BuildDrawList(w.world, list);
  for (const Vertex& v : list.vertices) EXPECT_NEAR(v.position.y, 1920.f - 1000.f, 1e-3f);
}

}  // namespace
