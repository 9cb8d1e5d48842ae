// Transform maths and the dirty-flag cache of the world matrix.
#include "platform/engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/scene/SceneObject.h"

namespace engine {

// Stores position, rotation and scale relative to the parent and works out world values on demand.
// Each setter ends in MarkDirty, which reaches the whole subtree; LocalToWorld later rebuilds a
// dirty matrix, asking the parent first. The world setters convert through the parent and then use
// the local ones. Everything below a dirty transform is dirty as well, so a clean matrix can be
// returned as it is.
Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::MarkDirty() {
  ++version_;
  if (dirty_) {
    // Descendants of a dirty transform are dirty already; only their versions move.
    for (SceneObject* c : owner_.Children()) c->GetTransform().MarkDirty();
    return;
  }
  dirty_ = true;
  for (SceneObject* c : owner_.Children()) c->GetTransform().MarkDirty();
}

unsigned Transform::Version() const { return version_; }

Mat4 Transform::LocalMatrix() const {
  // Read right to left: scale, rotate, move. With scale 2, a quarter turn about z and position (5,
  // 0, 0), the point (1, 0, 0) becomes (2, 0, 0), (0, 2, 0), then (5, 2, 0).
  return glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
}

const Mat4& Transform::LocalToWorld() const {
  if (dirty_) {
    const Mat4 local = LocalMatrix();
    const Transform* parent = Parent();
    world_ = parent ? parent->LocalToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1)); }

Vec3 Transform::TransformDirection(Vec3 local) const { return Rotation() * local; }

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

void Transform::SetPosition(Vec3 world) {
  const Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const {
  const Transform* parent = Parent();
  // Multiplied from the local rotations, not taken out of the matrix, where scale would be mixed
  // in.
  return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  const Transform* parent = Parent();
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

Vec3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::Rotate(Vec3 axis, float degrees) {
  // An axis shorter than 1e-10 has no usable direction.
  if (glm::dot(axis, axis) < 1e-20f) return;
  SetLocalRotation(localRotation_ * AngleAxisDegrees(degrees, axis));
}

}  // namespace engine
