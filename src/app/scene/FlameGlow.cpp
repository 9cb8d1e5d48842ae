// Glow alpha, size and place from the flame's drawn pose.
#include "app/scene/FlameGlow.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float kGlowUprightLength = 100;  // the bone root's x scale upright
}  // namespace

void FlameGlow::OnStart() {
  for (std::size_t i = 0; i < glows.size(); ++i)
    if (engine::Image* image = glows[i].image.Get())
      rest_[i] = {image->GetTransform().LocalPosition(), image->GetTransform().LocalScale()};
}

float FlameGlow::LengthShare(const engine::BoneRig::Curve& pose) const {
  const engine::BoneRig* r = rig.Get();
  if (!r || r->restLength <= 0) return 0;
  return glm::length(pose.tip - pose.root) / (r->restLength * kGlowUprightLength);
}

float FlameGlow::SteadyBrightness(float lengthShare) const {
  const engine::SceneObject* root = flame.Get();
  if (!root) return 0;
  // Hidden is (1, 0, 0): the height is what shows.
  const float shown = std::clamp(root->GetTransform().LocalScale().y, 0.f, 1.3f);
  // A short flame gives less light, but never none while it burns.
  const float reach = rig ? 0.35f + 0.65f * std::clamp(lengthShare, 0.f, 1.1f) : 1.f;
  return shown * reach;
}

engine::Vec2 FlameGlow::MiddleShift(const engine::BoneRig::Curve& pose) const {
  const engine::BoneRig* r = rig.Get();
  if (!r) return {0, 0};
  const engine::Vec2 middle = 0.5f * (pose.root + pose.tip);
  const engine::Vec2 upright = pose.root + engine::Vec2(0, 0.5f * r->restLength * kGlowUprightLength);
  // Through the root's matrix, not the rig's: the body between them carries the flicker's
  // squash, which would move the glows a hair every frame.
  const engine::SceneObject* root = flame.Get();
  const engine::Mat4& toWorld = (root ? *root : r->Owner()).GetTransform().LocalToWorld();
  return engine::Vec2(toWorld * engine::Vec4(middle - upright, 0, 0));
}

void FlameGlow::OnLateUpdate() {
  // Without the flicker's jitter of the tip: the steady light changes only as the flame
  // lights, goes out, shortens or leans.
  const engine::BoneRig* r = rig.Get();
  const engine::BoneRig::Curve pose = r ? r->SteadyPose() : engine::BoneRig::Curve{};
  const float share = LengthShare(pose);
  const float steady = SteadyBrightness(share);
  const float flickered = flicker ? flicker->Brightness() : 1.f;
  const float size = 1 - shrink + shrink * std::clamp(share, 0.f, 1.1f);
  const engine::Vec2 shift = MiddleShift(pose);
  for (std::size_t i = 0; i < glows.size(); ++i) {
    engine::Image* image = glows[i].image.Get();
    if (!image) continue;
    const float b = steady * (1 + glows[i].flicker * (flickered - 1));
    image->color.a = std::clamp(glows[i].alpha * b, 0.f, 1.f);
    engine::Transform& t = image->GetTransform();
    t.SetLocalScale(rest_[i].scale * size);
    engine::Vec3 at = rest_[i].position;
    if (const engine::SceneObject* parent = image->Owner().Parent()) {
      const engine::Mat4& toWorld = parent->GetTransform().LocalToWorld();
      if (std::abs(glm::determinant(toWorld)) > 1e-12f)
        at += glows[i].follow * engine::Vec3(glm::inverse(toWorld) * engine::Vec4(shift, 0, 0));
    }
    t.SetLocalPosition(at);
  }
}

}  // namespace app
