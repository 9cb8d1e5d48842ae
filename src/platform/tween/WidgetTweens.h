// Tweens of UI widget properties: anchored position, a graphic's colour and alpha, a canvas
// group's alpha and an image's fill amount. Each takes the widget as its target, so destroying
// it stops the tween quietly.
#pragma once

#include "platform/engine/render/Graphic.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/TweenHandle.h"

namespace tween {

TweenHandle AnchoredPosition(engine::RectTransform& rt, engine::Vec2 to, float duration);
TweenHandle AnchoredX(engine::RectTransform& rt, float to, float duration);
TweenHandle AnchoredY(engine::RectTransform& rt, float to, float duration);
TweenHandle Colour(engine::Graphic& g, engine::Color to, float duration);
TweenHandle Fade(engine::Graphic& g, float toAlpha, float duration);
TweenHandle Fade(engine::CanvasGroup& group, float toAlpha, float duration);
TweenHandle FillAmount(engine::Image& image, float to, float duration);

}  // namespace tween
