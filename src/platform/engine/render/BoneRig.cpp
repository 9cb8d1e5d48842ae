// Pose of the bone chain as a quadratic curve, and the strip laid along it.
#include "platform/engine/render/BoneRig.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/scene/World.h"

namespace engine {
namespace {

// How far the inner side of a bend may reach towards its nearest centre of curvature.
constexpr float kRigInnerReach = 0.85f;

}  // namespace

void BoneRig::OnStart() {
  if (SceneObject* s = secondTarget.Get()) {
    secondRest_ = Local(*s);
    haveRest_ = true;
  }
}

Mat4 BoneRig::RelativeMatrix(const SceneObject& o) const {
  Mat4 m(1);
  for (const SceneObject* at = &o; at; at = at->Parent()) {
    if (at == &Owner()) return m;
    m = at->GetTransform().LocalMatrix() * m;
  }
  const Mat4& toWorld = GetTransform().LocalToWorld();
  if (std::abs(glm::determinant(toWorld)) < 1e-12f) return Mat4(1);
  return glm::inverse(toWorld) * o.GetTransform().LocalToWorld();
}

BoneRig::Curve BoneRig::Pose() const {
  Curve c = SteadyPose();
  c.tip += tipOffset;
  return c;
}

BoneRig::Curve BoneRig::SteadyPose() const {
  Curve c{{0, 0}, {0, 0}, {0, restLength}};
  const SceneObject* r = root.Get();
  if (!r) return c;
  c.root = Local(*r);
  // The bone's own x axis, seen from this object, is the direction the chain leaves the root;
  // it carries the bone's scale, of which only the direction matters here.
  Vec2 dir = Vec2(RelativeMatrix(*r) * Vec4(1, 0, 0, 0));
  dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec2(0, 1);
  float length = restLength * r->GetTransform().LocalScale().x;

  Vec2 tipDir = dir;
  if (const SceneObject* m = mainTarget.Get()) {
    const Vec2 toTarget = Local(*m) - c.root;
    if (glm::length(toTarget) > 1e-6f) tipDir = glm::normalize(toTarget);
  }
  if (leanStretch != 0) {
    const float sine = dir.x * tipDir.y - dir.y * tipDir.x;
    const float stretched = length * (1 + leanStretch * sine * sine);
    length = maxLength > 0 ? std::max(length, std::min(stretched, maxLength)) : stretched;
  }
  c.tip = c.root + tipDir * length;
  c.control = c.root + dir * (0.5f * length);
  if (const SceneObject* s = secondTarget.Get(); s && haveRest_) c.control += Local(*s) - secondRest_;
  return c;
}

void BoneRig::Draw(DrawList& list, const DrawContext& ctx) const {
  if (segments < 1) return;
  const Curve c = Pose();
  const Mat4& toWorld = GetTransform().LocalToWorld();
  std::shared_ptr<Texture> tex = sprite ? sprite->texture : nullptr;
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  if (sprite && tex && tex->width > 0 && tex->height > 0) {
    u0 = sprite->rect.x / static_cast<float>(tex->width);
    u1 = (sprite->rect.x + sprite->rect.w) / static_cast<float>(tex->width);
    v0 = sprite->rect.y / static_cast<float>(tex->height);
    v1 = (sprite->rect.y + sprite->rect.h) / static_cast<float>(tex->height);
  }
  // The sprite may reach below the root (a flame's blue base sits around the wick).
  const Vec2 rootDir = glm::length(c.control - c.root) > 1e-6f ? glm::normalize(c.control - c.root) : Vec2(0, 1);
  const Vec2 base = c.root - rootDir * (baseExtension * glm::length(c.tip - c.root));

  std::vector<Vertex> verts;
  std::vector<std::uint32_t> idx;
  verts.reserve(static_cast<std::size_t>(segments + 2) * 2);
  const Color col = FinalColor(ctx);
  auto point = [&](float t) {
    const float a = 1 - t;
    return a * a * c.root + 2 * a * t * c.control + t * t * c.tip;
  };
  auto tangent = [&](float t) { return 2 * (1 - t) * (c.control - c.root) + 2 * t * (c.tip - c.control); };
  auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
  // A quadratic turns one way all along. Its inner side is kept a little inside the tightest
  // radius of curvature, all along, so that side runs forward as an offset of the curve;
  // reaching past the centre of curvature it would run backwards, and its triangles would fold
  // over their neighbours (drawn twice where additive). Upright the radius is infinite, and
  // the strip keeps its full width.
  const Vec2 start = 2.f * (c.control - c.root), bend = 2.f * (c.tip - 2.f * c.control + c.root);
  const float turn = cross(start, bend);  // > 0: the curve turns to its left
  float left = 0.5f * width, right = 0.5f * width;
  if (std::abs(turn) > 1e-9f) {
    const float bb = glm::dot(bend, bend);
    const float at = bb > 1e-12f ? std::clamp(-glm::dot(start, bend) / bb, 0.f, 1.f) : 0.f;
    const float speed = glm::length(start + at * bend);
    float& inner = turn > 0 ? left : right;
    inner = std::min(inner, kRigInnerReach * speed * speed * speed / std::abs(turn));
  }
  // Each row's two corners in this object's space, l on the tangent's left.
  Vec2 lastL{0, 0}, lastR{0, 0};
  bool first = true;
  auto emit = [&](Vec2 p, Vec2 tan, float v) {
    const float speed = glm::length(tan);
    const Vec2 n = speed > 1e-6f ? Vec2(-tan.y, tan.x) / speed : Vec2(-1, 0);
    Vec2 l = p + n * left, r = p - n * right;
    // Each row must lie ahead of the last, and the last behind it: then every quad is convex
    // and its neighbours lie on either side of the row they share, so none overlap. A corner
    // that would break this (a cusp, or a bend tighter than the segments resolve) stays where
    // it was, and the strip fans around it.
    if (!first) {
      auto ahead = [&](Vec2 a, Vec2 b) {
        auto side = [&](Vec2 x, Vec2 from, Vec2 to, Vec2 same) {
          return x == same || cross(to - from, x - from) > 0.f;
        };
        return side(a, lastL, lastR, lastL) && side(b, lastL, lastR, lastR) && side(lastL, b, a, a) &&
               side(lastR, b, a, b);
      };
      if (!ahead(l, r)) {
        if (ahead(lastL, r))
          l = lastL;
        else if (ahead(l, lastR))
          r = lastR;
        else
          l = lastL, r = lastR;
      }
    }
    first = false;
    lastL = l;
    lastR = r;
    verts.push_back({ctx.ToCanvas(Vec3(toWorld * Vec4(l, 0, 1))), col, {u0, v}});
    verts.push_back({ctx.ToCanvas(Vec3(toWorld * Vec4(r, 0, 1))), col, {u1, v}});
  };
  const float total = 1 + baseExtension;
  // The foot continues the curve's start straight on, as wide as the curve begins.
  emit(base, tangent(0), v1);
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    const float along = (baseExtension + t) / total;  // 0 at the base, 1 at the tip
    emit(point(t), tangent(t), v1 + (v0 - v1) * along);
  }
  for (std::uint32_t i = 0; i + 3 < verts.size(); i += 2) {
    const std::uint32_t q[6] = {i, i + 1, i + 3, i, i + 3, i + 2};
    idx.insert(idx.end(), q, q + 6);
  }
  list.AddMesh(verts, idx, tex, blend, &Owner());
}

}  // namespace engine
