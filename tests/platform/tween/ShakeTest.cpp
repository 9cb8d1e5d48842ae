// Shakes: one seed gives one shake, they stay within their strength along the allowed axes,
// and they put the transform back exactly where it started.
#include <vector>

#include "platform/engine/scene/SceneObject.h"
#include "platform/tween/Shake.h"
#include "platform/tween/TweenFixture.h"

namespace tween::testing {
namespace {

using engine::Vec3;

// Local positions frame by frame of one position shake in a fresh world with `seed`.
std::vector<Vec3> ShakePath(std::uint32_t seed, ShakeSettings settings = {}) {
  // A new world for each call restarts the random sequence from the seed, so no earlier shake can
  // influence this path.
  engine::World world(seed);
  engine::Transform& t = world.CreateObject("ik").GetTransform();
  t.SetLocalPosition({5, 5, 0});
  ShakePosition(t, 0.5f, 10, settings);
  std::vector<Vec3> path;
  for (int i = 0; i < 30; ++i) {
    world.Step(kFrame);
    path.push_back(t.LocalPosition());
  }
  return path;
}

TEST(Shake, IsTheSameForOneSeedAndDiffersForAnother) {
  EXPECT_EQ(ShakePath(7), ShakePath(7));
  EXPECT_NE(ShakePath(7), ShakePath(8));
}

// Both passes use seed 3. Without the fade the swings keep their size to the end, so only a final
// write of the origin itself can satisfy the exact comparison.
TEST(Shake, StaysWithinItsStrengthAndEndsExactlyAtItsOrigin) {
  for (const bool fadeOut : {false, true}) {
    SCOPED_TRACE(fadeOut);
    const std::vector<Vec3> path = ShakePath(3, {.vibrato = 4, .fadeOut = fadeOut});
    float largest = 0;
    for (const Vec3& p : path) {
      EXPECT_EQ(p.z, 0);
      largest = std::max(largest, glm::length(Vec3(p.x - 5, p.y - 5, 0)));
    }
    // The bound is the diagonal of an offset of 10 on both x and y, about 14.14. The lower limit
    // below it catches a shake that hardly moves.
    EXPECT_LE(largest, 10 * std::sqrt(2.f));
    EXPECT_GT(largest, 3);
    EXPECT_EQ(path.back(), Vec3(5, 5, 0));
  }
}

// The origin is deliberately not on whole units: rounding must apply to the positions during the
// shake but not to the last one. Eleven steps fall inside the 0.2 s and the twelfth ends it.
TEST(Shake, SnappingKeepsWholeUnitsButStillEndsOnAFractionalOrigin) {
  engine::World world;
  engine::Transform& t = world.CreateObject("ik").GetTransform();
  t.SetLocalPosition({0.25f, 0.5f, 0});
  ShakePosition(t, 0.2f, 10, {.snapping = true});
  for (int i = 0; i < 11; ++i) {
    world.Step(kFrame);
    EXPECT_EQ(t.LocalPosition(), glm::round(t.LocalPosition()));
  }
  world.Step(kFrame);
  EXPECT_EQ(t.LocalPosition(), Vec3(0.25f, 0.5f, 0));
}

TEST(ShakeCurve, WithoutRandomnessSwingsBackAndForthOnOneLineVibratoTimes) {
  engine::Random random(11);
  // Vibrato 3 makes six half-swings, each 1/6 of the duration, so peaks lie at (k + 0.5) / 6 and
  // crossings at k / 6. For k = 1 the peak is at 0.25 and must be the opposite of the first.
  const ShakeCurve curve(random, Vec3(1), 3, 0, false);
  const Vec3 first = curve.At(1.f / 12);  // the peak of the first half-swing
  EXPECT_NEAR(glm::length(first), 1, 1e-5f);
  for (int k = 0; k < 6; ++k) {
    const Vec3 peak = curve.At((static_cast<float>(k) + 0.5f) / 6);
    EXPECT_NEAR(glm::length(peak - (k % 2 == 0 ? first : -first)), 0, 1e-4f) << k;
    EXPECT_NEAR(glm::length(curve.At(static_cast<float>(k) / 6)), 0, 1e-5f) << k;
  }
  // The ends are compared exactly, unlike the crossings between them, because any remainder would
  // leave the target off its origin.
  EXPECT_EQ(curve.At(0), Vec3(0));
  EXPECT_EQ(curve.At(1), Vec3(0));
}

TEST(ShakeCurve, FadeOutShrinksTheSwingsToNothing) {
  // Two generators with the same seed give both curves the same random draws; sharing one would
  // hand the second curve later numbers.
  engine::Random a(5), b(5);
  const ShakeCurve steady(a, Vec3(1), 2, 90, false);
  const ShakeCurve fading(b, Vec3(1), 2, 90, true);
  // Vibrato 2 has four half-swings, so 0.875 is the peak of the last. The fade leaves 1 - 0.875 =
  // 0.125 of the steady swing there.
  EXPECT_NEAR(glm::length(fading.At(0.875f)), 0.125f * glm::length(steady.At(0.875f)), 1e-5f);
}

TEST_F(TweenTest, AScaleShakeAlongOneAxisMovesOnlyThatAxisAndKillCompleteRestoresIt) {
  engine::Transform& t = world.CreateObject("flame").GetTransform();
  t.SetLocalScale({1, 1, 1});
  TweenHandle h = ShakeScale(t, 0.1f, Vec3(0, 0.05f, 0), {.vibrato = 2, .randomness = 90, .fadeOut = false});
  bool moved = false;
  for (int i = 0; i < 4; ++i) {
    world.Step(kFrame);
    const Vec3 s = t.LocalScale();
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.z, 1);
    EXPECT_LE(std::abs(s.y - 1), 0.05f + 1e-6f);
    // One changed frame is enough, since a single sample may fall near a crossing.
    moved = moved || s.y != 1;
  }
  EXPECT_TRUE(moved);
  // Killing with true completes the tween first, and the end of a shake is its starting value.
  h.Kill(true);
  EXPECT_EQ(t.LocalScale(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, APlainKillLeavesAShakenTransformWhereItIs) {
  engine::Transform& t = world.CreateObject("ik").GetTransform();
  TweenHandle h = ShakePosition(t, 1, 10, {.fadeOut = false});
  world.RunFor(0.03f);
  const Vec3 at = t.LocalPosition();
  // Without this, a shake that never left zero would pass the final comparison.
  ASSERT_NE(at, Vec3(0));
  h.Kill();
  world.RunFor(0.1f);
  EXPECT_EQ(t.LocalPosition(), at);
}

}  // namespace
}  // namespace tween::testing
