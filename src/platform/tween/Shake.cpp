// The shake curve and the two transform shakes built on it.
#include "platform/tween/Shake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace tween {

using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// Shakes a transform's position or scale by adding a decaying or steady offset curve to the value
// it had at the start. The constructor draws the random directions at once, so reading the curve
// later is repeatable and uses no randomness. The public functions pass a getter and setter to the
// shared helper, which builds the curve and hands the manager a custom tween. Its outer lambda
// reads the origin when the tween starts, and the writer it returns applies the offset to that
// origin.
ShakeCurve::ShakeCurve(engine::Random& random, Vec3 strength, int vibrato, float randomness, bool fadeOut)
    : strength_(strength), fadeOut_(fadeOut) {
  const int halfSwings = 2 * std::max(vibrato, 1);
  const float spread = std::clamp(randomness, 0.f, 180.f);
  directions_.reserve(static_cast<std::size_t>(halfSwings));
  float angle = random.Range(0.f, 360.f);
  for (int k = 0; k < halfSwings; ++k) {
    // The half turn comes before the random part: with a spread of 0, angles go 30, 210, 390, a
    // straight line.
    if (k > 0) angle += 180.f + random.Range(-spread, spread);
    const float r = glm::radians(angle);
    directions_.push_back({std::cos(r), std::sin(r)});
  }
}

Vec3 ShakeCurve::At(float progress) const {
  // Written as a negated test so that NaN also gives no offset.
  if (!(progress > 0 && progress < 1)) return Vec3(0);
  const float n = static_cast<float>(directions_.size());
  // With 20 directions, progress 0.125 gives swing 2.5: direction 2 at u 0.5, the peak of its
  // sine, scaled to 0.875 when fading out.
  const float swing = progress * n;
  const auto k = std::min(static_cast<std::size_t>(swing), directions_.size() - 1);
  const float u = swing - static_cast<float>(k);
  const float amplitude = std::sin(std::numbers::pi_v<float> * u) * (fadeOut_ ? 1 - progress : 1);
  return Vec3(directions_[k] * amplitude, 0) * strength_;
}

namespace {

// A shake of one Vec3 property: origin read at start, origin + curve written (rounded when
// snapping), the origin itself at the end.
template <class Get, class Set>
TweenHandle Shake(Transform& t, float duration, Vec3 strength, const ShakeSettings& s, bool snap, Get get, Set set) {
  engine::SceneObject& owner = t.Owner();
  ShakeCurve curve(owner.GetWorld().GetRandom(), strength, s.vibrato, s.randomness, s.fadeOut);
  Transform* tr = &t;  // the tween dies with its target, the owner
  return ManagerOf(owner)
      .Custom(duration,
              [tr, curve = std::move(curve), snap, get, set]() -> Tween::Writer {
                const Vec3 origin = get(*tr);
                return [tr, curve, snap, origin, set](float k) {
                  // The curve is zero here, but snapping would still round an origin of 0.3 to 0.
                  if (k >= 1) return set(*tr, origin);
                  const Vec3 v = origin + curve.At(k);
                  set(*tr, snap ? glm::round(v) : v);
                };
              })
      .SetEase(ease::Linear)
      .SetTarget(owner);
}

}  // namespace

TweenHandle ShakePosition(Transform& t, float duration, Vec3 strength, ShakeSettings settings) {
  return Shake(
      t, duration, strength, settings, settings.snapping, [](Transform& x) { return x.LocalPosition(); },
      [](Transform& x, Vec3 p) { x.SetLocalPosition(p); });
}

TweenHandle ShakePosition(Transform& t, float duration, float strength, ShakeSettings settings) {
  return ShakePosition(t, duration, Vec3(strength), settings);
}

TweenHandle ShakeScale(Transform& t, float duration, Vec3 strength, ShakeSettings settings) {
  return Shake(
      t, duration, strength, settings, false, [](Transform& x) { return x.LocalScale(); },
      [](Transform& x, Vec3 s) { x.SetLocalScale(s); });
}

TweenHandle ShakeScale(Transform& t, float duration, float strength, ShakeSettings settings) {
  return ShakeScale(t, duration, Vec3(strength), settings);
}

}  // namespace tween
