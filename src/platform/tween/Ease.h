// Easing curves: stateless functions from progress t in [0, 1] to eased progress, 0 -> 0 and
// 1 -> 1 (the Back and Elastic curves leave [0, 1] on the way). Plus a named enum for data.
#pragma once

#include <cmath>
#include <numbers>

namespace tween {

using EaseFn = float (*)(float);

namespace ease {

inline constexpr float kBackOvershoot = 1.70158f;

inline float Linear(float t) { return t; }
inline float InQuad(float t) { return t * t; }
inline float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
inline float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
inline float InCubic(float t) { return t * t * t; }
inline float OutCubic(float t) {
  const float u = 1 - t;
  return 1 - u * u * u;
}
inline float InOutCubic(float t) {
  const float u = 1 - t;
  return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
}
inline float InBack(float t) {
  constexpr float c3 = kBackOvershoot + 1;
  return c3 * t * t * t - kBackOvershoot * t * t;
}
inline float OutBack(float t) {
  constexpr float c3 = kBackOvershoot + 1;
  const float u = t - 1;
  return 1 + c3 * u * u * u + kBackOvershoot * u * u;
}
inline float InOutBack(float t) {
  constexpr float c2 = kBackOvershoot * 1.525f;
  if (t < 0.5f) {
    const float u = 2 * t;
    return u * u * ((c2 + 1) * u - c2) / 2;
  }
  const float u = 2 * t - 2;
  return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
}
inline float InSine(float t) {
  if (t >= 1) return 1;
  return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}
inline float OutSine(float t) {
  if (t >= 1) return 1;
  return std::sin(t * std::numbers::pi_v<float> / 2);
}
inline float InOutSine(float t) {
  if (t >= 1) return 1;
  return (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
}
inline float InExpo(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::exp2(10 * t - 10);
}
inline float OutExpo(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return 1 - std::exp2(-10 * t);
}
inline float OutBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}
inline float InElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float c4 = 2 * std::numbers::pi_v<float> / 3;
  return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
}
inline float OutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float c4 = 2 * std::numbers::pi_v<float> / 3;
  return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
}

}  // namespace ease

// Evaluates `f` at t, calling the everyday curves directly so that they inline: cheaper than
// an indirect call when many tweens with mixed eases run side by side.
inline float Evaluate(EaseFn f, float t) {
  if (f == ease::OutQuad) return ease::OutQuad(t);
  if (f == ease::Linear) return ease::Linear(t);
  if (f == ease::OutCubic) return ease::OutCubic(t);
  if (f == ease::OutBack) return ease::OutBack(t);
  return f(t);
}

// The curves by name, for components whose ease is a field set by the scene.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  OutBounce,
  InElastic,
  OutElastic,
};

// The function of a named curve; OutQuad for a value outside the enum.
EaseFn EaseFunction(Ease ease);

}  // namespace tween
