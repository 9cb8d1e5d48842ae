// Transform helpers: each is a getter/setter pair handed to PropertyOf, targeted at the
// transform's object.
#include "platform/tween/TransformTweens.h"

#include <cmath>

#include "platform/engine/scene/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace tween {

namespace {

using engine::Transform;
using engine::Vec3;

template <class T, class Get, class Set>
TweenHandle Of(Transform& t, Get get, Set set, T to, float duration) {
  Transform* tr = &t;  // lives as long as the owner, the tween's target
  return PropertyOf<T>(
      t.Owner(), [tr, get] { return get(*tr); }, [tr, set](T v) { set(*tr, v); }, to, duration);
}

// One axis (0 x, 1 y) of a vector property; the other axes are read afresh at each write.
template <class Get, class Set>
TweenHandle AxisOf(Transform& t, int axis, Get get, Set set, float to, float duration) {
  return Of<float>(
      t, [get, axis](Transform& x) { return get(x)[axis]; },
      [get, set, axis](Transform& x, float v) {
        Vec3 p = get(x);
        p[axis] = v;
        set(x, p);
      },
      to, duration);
}

// The vector properties, as getter and setter pairs.
constexpr auto kPosition = [](Transform& x) { return x.Position(); };
constexpr auto kSetPosition = [](Transform& x, Vec3 v) { x.SetPosition(v); };
constexpr auto kLocalPosition = [](Transform& x) { return x.LocalPosition(); };
constexpr auto kSetLocalPosition = [](Transform& x, Vec3 v) { x.SetLocalPosition(v); };
constexpr auto kLocalScale = [](Transform& x) { return x.LocalScale(); };
constexpr auto kSetLocalScale = [](Transform& x, Vec3 v) { x.SetLocalScale(v); };

}  // namespace

TweenHandle Position(Transform& t, Vec3 to, float duration) {
  return Of<Vec3>(t, kPosition, kSetPosition, to, duration);
}
TweenHandle PositionX(Transform& t, float to, float duration) {
  return AxisOf(t, 0, kPosition, kSetPosition, to, duration);
}
TweenHandle PositionY(Transform& t, float to, float duration) {
  return AxisOf(t, 1, kPosition, kSetPosition, to, duration);
}
TweenHandle LocalPosition(Transform& t, Vec3 to, float duration) {
  return Of<Vec3>(t, kLocalPosition, kSetLocalPosition, to, duration);
}
TweenHandle LocalX(Transform& t, float to, float duration) {
  return AxisOf(t, 0, kLocalPosition, kSetLocalPosition, to, duration);
}
TweenHandle LocalY(Transform& t, float to, float duration) {
  return AxisOf(t, 1, kLocalPosition, kSetLocalPosition, to, duration);
}
TweenHandle Scale(Transform& t, Vec3 to, float duration) {
  return Of<Vec3>(t, kLocalScale, kSetLocalScale, to, duration);
}
TweenHandle Scale(Transform& t, float to, float duration) { return Scale(t, Vec3(to), duration); }
TweenHandle ScaleX(Transform& t, float to, float duration) {
  return AxisOf(t, 0, kLocalScale, kSetLocalScale, to, duration);
}

TweenHandle LocalRotation(Transform& t, engine::Quat to, float duration) {
  return Of<engine::Quat>(
      t, [](Transform& x) { return x.LocalRotation(); }, [](Transform& x, engine::Quat q) { x.SetLocalRotation(q); },
      to, duration);
}
TweenHandle LocalEulerZ(Transform& t, float toDegrees, float duration) {
  // The end angle is moved by whole turns to lie within half a turn of the start.
  engine::SceneObject& owner = t.Owner();
  Transform* tr = &t;
  return ManagerOf(owner)
      .Custom(duration,
              [tr, toDegrees]() -> Tween::Writer {
                const Vec3 start = tr->LocalEulerAngles();
                const float turn = std::remainder(toDegrees - start.z, 360.f);
                return [tr, start, turn](float k) { tr->SetLocalEulerAngles({start.x, start.y, start.z + turn * k}); };
              })
      .SetTarget(owner);
}

}  // namespace tween
