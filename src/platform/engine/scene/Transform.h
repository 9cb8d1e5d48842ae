// A scene object's place: local position, rotation and scale relative to its parent, with the
// world matrix cached and invalidated down the hierarchy. Lives inside its SceneObject.
#pragma once

#include "platform/engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return owner_; }
  Transform* Parent() const;

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 LossyScale() const;

  // Turns by `degrees` about `axis` given in local space; only the axis' direction matters.
  void Rotate(Vec3 axis, float degrees);

  // Parent-relative matrix: translation * rotation * scale.
  Mat4 LocalMatrix() const;
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;

  Vec3 Right() const { return TransformDirection({1, 0, 0}); }
  Vec3 Up() const { return TransformDirection({0, 1, 0}); }
  Vec3 Forward() const { return TransformDirection({0, 0, 1}); }

  // Increments on every change of this transform or an ancestor; renderers use it to skip work.
  unsigned Version() const;

 private:
  friend class SceneObject;
  void MarkDirty();

  SceneObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1};
  mutable bool dirty_ = true;
  unsigned version_ = 0;
};

}  // namespace engine
