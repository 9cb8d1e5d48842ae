// The spinner's frame: height and size from the cosine of the image's world x before and after
// its move, the swing from the game clock, looping at each image's own period.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/shell/AnimationLoading.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/RectTransform.h"

namespace app {
namespace {

using engine::Vec3;

constexpr float kSpinStep = 0.01f;

class AnimationLoadingTest : public ::testing::Test {
 protected:
  AnimationLoadingTest() {
    engine::SceneObject& parent = world.CreateObject("spinner");
    spinner = &parent.AddComponent<AnimationLoading>();
    engine::SceneObject& o = world.CreateObject("oval", &parent);
    o.AddComponent<engine::RectTransform>();
    image = &o.AddComponent<engine::Image>();
    spinner->images.push_back({image, 3});
  }
  engine::Transform& Spinner() { return spinner->GetTransform(); }
  Vec3 Local() const { return image->GetTransform().LocalPosition(); }
  float Scale() const { return image->GetTransform().LocalScale().x; }

  engine::World world;
  AnimationLoading* spinner = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(AnimationLoadingTest, AtWorldZeroItStandsAtFullHeightAndSize) {
  spinner->sinCosV2 = {0, 40};
  world.RunFor(0.5f, kSpinStep);
  EXPECT_FLOAT_EQ(Local().y, 40);
  EXPECT_FLOAT_EQ(Local().x, 0);
  EXPECT_FLOAT_EQ(Scale(), 2);
}

// The height follows the x from before the move, the size the x after it.
TEST_F(AnimationLoadingTest, HeightFromTheOldXSizeFromTheNewOne) {
  spinner->sinCosV2 = {0.5f, 2};
  spinner->sizeCircle = 3;
  Spinner().SetPosition({1, 0, 0});
  world.Step(kSpinStep);  // the image was at world x 1
  const double t = world.GetClock().time;
  const float swing = 0.5f * static_cast<float>(std::cos((t + 6) * 3));
  EXPECT_NEAR(Local().x, swing, 1e-5f);
  EXPECT_NEAR(Local().y, 2 * std::cos(1.f), 1e-5f);
  EXPECT_NEAR(Scale(), 3 * std::cos(1 + swing), 1e-5f);
  world.Step(kSpinStep);  // now from where the last frame left it
  const float next = 0.5f * static_cast<float>(std::cos((world.GetClock().time + 6) * 3));
  EXPECT_NEAR(Local().y, 2 * std::cos(1 + swing), 1e-5f);
  EXPECT_NEAR(Scale(), 3 * std::cos(1 + next), 1e-5f);
}

TEST_F(AnimationLoadingTest, ScaleFlipsWhereTheCosineIsNegative) {
  spinner->sinCosV2 = {0, 0};
  Spinner().SetPosition({std::numbers::pi_v<float>, 0, 0});
  world.Step(kSpinStep);
  EXPECT_NEAR(Scale(), -2, 1e-5f);
}

TEST_F(AnimationLoadingTest, LoopsAtTheImagesPeriodAndStopsAtTimeScaleZero) {
  spinner->sinCosV2 = {0.3f, 0.2f};
  world.RunFor(0.37f, kSpinStep);
  const Vec3 at = Local();
  const float size = Scale();
  // 3 rad/s turns once in 2π/3 s; 300 frames of that cover exactly one turn.
  const float period = 2 * std::numbers::pi_v<float> / 3;
  world.RunFor(period, period / 300);
  EXPECT_NEAR(Local().x, at.x, 1e-3f);
  EXPECT_NEAR(Local().y, at.y, 1e-3f);
  EXPECT_NEAR(Scale(), size, 1e-3f);
  world.RunFor(period / 4, kSpinStep);
  EXPECT_GT(std::abs(Local().x - at.x), 0.05f) << "a quarter turn on, it should stand elsewhere";

  const Vec3 paused = Local();
  world.GetClock().timeScale = 0;
  world.RunFor(1, kSpinStep);
  EXPECT_FLOAT_EQ(Local().x, paused.x);
}

TEST_F(AnimationLoadingTest, UnitsPerRadianStretchesTheCosineAndAMissingImageIsSkipped) {
  spinner->sinCosV2 = {0, 10};
  spinner->unitsPerRadian = 100;
  spinner->images.push_back({nullptr, 1});
  Spinner().SetPosition({100, 0, 0});
  world.Step(kSpinStep);
  EXPECT_NEAR(Local().y, 10 * std::cos(1.f), 1e-5f);
  EXPECT_NEAR(Scale(), 2 * std::cos(1.f), 1e-5f);
}

}  // namespace
}  // namespace app
