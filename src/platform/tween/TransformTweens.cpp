// Transform helpers: each is a getter/setter pair handed to TweenManager::To, targeted at the
// transform's object.
#include "platform/tween/TransformTweens.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace tween {

namespace {

using engine::Transform;
using engine::Vec3;

template <class T, class Get, class Set>
TweenHandle Of(Transform& t, Get get, Set set, T to, float duration) {
  engine::SceneObject& owner = t.Owner();
  Transform* tr = &t;  // safe in the callbacks: the tween dies with its target, the owner
  return ManagerOf(owner)
      .To<T>([tr, get] { return get(*tr); }, [tr, set](T v) { set(*tr, v); }, to, duration)
      .SetTarget(owner);
}

// Replaces one axis (0 x, 1 y) of a vector.
Vec3 WithAxis(Vec3 v, int axis, float value) {
  v[axis] = value;
  return v;
}

}  // namespace

TweenHandle Position(Transform& t, Vec3 to, float duration) {
  return Of<Vec3>(t, [](Transform& x) { return x.Position(); }, [](Transform& x, Vec3 v) { x.SetPosition(v); }, to,
                  duration);
}

TweenHandle PositionX(Transform& t, float to, float duration) {
  return Of<float>(
      t, [](Transform& x) { return x.Position().x; },
      [](Transform& x, float v) { x.SetPosition(WithAxis(x.Position(), 0, v)); }, to, duration);
}

TweenHandle PositionY(Transform& t, float to, float duration) {
  return Of<float>(
      t, [](Transform& x) { return x.Position().y; },
      [](Transform& x, float v) { x.SetPosition(WithAxis(x.Position(), 1, v)); }, to, duration);
}

TweenHandle LocalPosition(Transform& t, Vec3 to, float duration) {
  return Of<Vec3>(
      t, [](Transform& x) { return x.LocalPosition(); }, [](Transform& x, Vec3 v) { x.SetLocalPosition(v); }, to,
      duration);
}

TweenHandle LocalX(Transform& t, float to, float duration) {
  return Of<float>(
      t, [](Transform& x) { return x.LocalPosition().x; },
      [](Transform& x, float v) { x.SetLocalPosition(WithAxis(x.LocalPosition(), 0, v)); }, to, duration);
}

TweenHandle LocalY(Transform& t, float to, float duration) {
  return Of<float>(
      t, [](Transform& x) { return x.LocalPosition().y; },
      [](Transform& x, float v) { x.SetLocalPosition(WithAxis(x.LocalPosition(), 1, v)); }, to, duration);
}

TweenHandle Scale(Transform& t, Vec3 to, float duration) {
  return Of<Vec3>(
      t, [](Transform& x) { return x.LocalScale(); }, [](Transform& x, Vec3 v) { x.SetLocalScale(v); }, to, duration);
}

TweenHandle Scale(Transform& t, float to, float duration) { return Scale(t, Vec3(to), duration); }

TweenHandle ScaleX(Transform& t, float to, float duration) {
  return Of<float>(
      t, [](Transform& x) { return x.LocalScale().x; },
      [](Transform& x, float v) { x.SetLocalScale(WithAxis(x.LocalScale(), 0, v)); }, to, duration);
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
                return [tr, start, turn](float k) {
                  tr->SetLocalEulerAngles({start.x, start.y, start.z + turn * k});
                };
              })
      .SetTarget(owner);
}

}  // namespace tween
