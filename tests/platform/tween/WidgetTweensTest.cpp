// Widget tweens reach their end values and stop quietly with their widget.
#include <gtest/gtest.h>

#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/tween/WidgetTweens.h"

namespace {

TEST(WidgetTweens, ReachTheirEndsAndStopWithTheirWidget) {
  engine::World world;
  engine::SceneObject& canvas = world.CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& o = world.CreateObject("panel", &canvas);
  auto& rt = o.AddComponent<engine::RectTransform>();
  auto& image = o.AddComponent<engine::Image>();
  auto& group = o.AddComponent<engine::CanvasGroup>();
  tween::AnchoredPosition(rt, {0, 300}, 0.3f);
  tween::Colour(image, engine::Color::Black(), 0.3f);
  tween::Fade(group, 0.f, 0.3f);
  tween::FillAmount(image, 0.25f, 0.3f);
  world.RunFor(0.4f);
  EXPECT_EQ(rt.AnchoredPosition(), engine::Vec2(0, 300));
  EXPECT_EQ(image.color, engine::Color::Black());
  EXPECT_FLOAT_EQ(group.alpha, 0.f);
  EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);

  tween::Fade(image, 0.f, 1.f);
  o.Destroy();
  world.RunFor(1.2f);  // the tween must not touch the destroyed image
}

}  // namespace
