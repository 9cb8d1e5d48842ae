// One line each over PropertyOf.
#include "platform/tween/WidgetTweens.h"

#include "platform/engine/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace tween {

using engine::Vec2;

TweenHandle AnchoredPosition(engine::RectTransform& rt, Vec2 to, float duration) {
  // The lambdas may hold rt by reference because PropertyOf makes it the tween's target. The
  // getter runs when the tween begins, after any delay, so the start is the position at that
  // moment.
  return PropertyOf<Vec2>(
      rt, [&rt] { return rt.AnchoredPosition(); }, [&rt](Vec2 p) { rt.SetAnchoredPosition(p); }, to, duration);
}

TweenHandle AnchoredX(engine::RectTransform& rt, float to, float duration) {
  return PropertyOf<float>(
      rt, [&rt] { return rt.AnchoredPosition().x; },
      [&rt](float x) {
        // Reads y afresh at each write instead of keeping the starting one, so an AnchoredY tween
        // on the same rt can run alongside without being undone.
        rt.SetAnchoredPosition({x, rt.AnchoredPosition().y});
      },
      to, duration);
}

TweenHandle AnchoredY(engine::RectTransform& rt, float to, float duration) {
  return PropertyOf<float>(
      rt, [&rt] { return rt.AnchoredPosition().y; },
      [&rt](float y) {
        rt.SetAnchoredPosition({rt.AnchoredPosition().x, y});
      },
      to, duration);
}

TweenHandle Colour(engine::Graphic& g, engine::Color to, float duration) {
  // Writes the whole colour, alpha included: with a Fade running on the same graphic, whichever
  // was started last decides the alpha each frame.
  return PropertyOf<engine::Color>(
      g, [&g] { return g.color; }, [&g](engine::Color c) { g.color = c; }, to, duration);
}

TweenHandle Fade(engine::Graphic& g, float toAlpha, float duration) {
  return PropertyOf<float>(
      g, [&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, toAlpha, duration);
}

TweenHandle Fade(engine::CanvasGroup& group, float toAlpha, float duration) {
  return PropertyOf<float>(
      group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, toAlpha, duration);
}

TweenHandle FillAmount(engine::Image& image, float to, float duration) {
  return PropertyOf<float>(
      image, [&image] { return image.fillAmount; }, [&image](float f) { image.fillAmount = f; }, to, duration);
}

}  // namespace tween
