// Interpolation of the values tweens carry: floats, glm vectors, colours and rotations.
// Written so that t = 0 gives `a` and t = 1 gives `b` exactly, whatever the rounding. Call it
// qualified (tween::Lerp): engine::Lerp of colours is found by argument lookup otherwise.
#pragma once

#include "platform/engine/core/Math.h"

namespace tween {

template <class T>
T Lerp(T a, T b, float t) {
  return a * (1.f - t) + b * t;
}

inline engine::Color Lerp(engine::Color a, engine::Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

inline engine::Quat Lerp(engine::Quat a, engine::Quat b, float t) {
  if (t == 0) return a;
  if (t == 1) return b;
  return glm::slerp(a, b, t);
}

}  // namespace tween
