// Anchor layout maths. Canvas.h supplies the rect of canvas roots.
#include "platform/engine/ui/RectTransform.h"

#include <cmath>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ScreenRects.h"

namespace engine {

// Turns anchors, pivot and size delta into a rectangle, and converts between the anchored position
// and the transform's local position. Nothing is cached: LocalRect asks ParentRect, which asks the
// parent for its own rect through LocalRectOf, so sizes resolve recursively up the hierarchy on
// each call. A write through SetAnchoredPosition therefore fits only the anchors, pivot and parent
// rect of that moment.
std::optional<Rect> LocalRectOf(const SceneObject& object) {
  if (const Canvas* c = object.GetComponent<Canvas>()) return c->LocalRect();
  if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->LocalRect();
  return std::nullopt;
}

Rect RectTransform::ParentRect() const {
  // A parent with neither a canvas nor a rect transform counts like no parent and falls through to
  // the canvas size.
  if (const SceneObject* parent = Owner().Parent())
    if (auto r = LocalRectOf(*parent)) return *r;
  const Vec2 size = GetWorld().CanvasSize();
  return {0, 0, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const Rect& p) const {
  const Vec2 lo = p.Min() + anchorMin * Vec2(p.w, p.h);
  const Vec2 hi = p.Min() + anchorMax * Vec2(p.w, p.h);
  // With a parent 200 wide at x 0, anchors 0.25 and 0.75 and pivot 0.5, this gives 50 + 100 * 0.5
  // = 100.
  return lo + (hi - lo) * pivot;
}

Vec2 RectTransform::AnchoredPosition() const {
  return Vec2(GetTransform().LocalPosition()) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Transform& t = GetTransform();
  const Vec2 local = AnchorReference(ParentRect()) + p;
  t.SetLocalPosition({local.x, local.y, t.LocalPosition().z});
}

Rect RectTransform::LocalRect() const {
  const Rect p = ParentRect();
  // Anchors 0 and 1 in a parent 200 wide with a size delta of -20 give a width of 180.
  const Vec2 size = (anchorMax - anchorMin) * Vec2(p.w, p.h) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const Rect r = LocalRect();
  const Transform& t = GetTransform();
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.h, 0}),
          t.TransformPoint({r.x + r.w, r.y + r.h, 0}), t.TransformPoint({r.x + r.w, r.y, 0})};
}

std::optional<Vec2> CanvasToLocal(const Transform& transform, Vec2 canvasPoint) {
  // Cast along z through the local plane, so turned rects hit where they draw.
  const Mat4 inv = transform.WorldToLocal();
  // The w of 1 applies the translation to the point; the direction's w of 0 leaves it out.
  const Vec3 origin(inv * Vec4(canvasPoint, 0, 1));
  const Vec3 dir(inv * Vec4(0, 0, 1, 0));
  if (std::abs(dir.z) < 1e-6f) return std::nullopt;
  const float t = -origin.z / dir.z;
  return Vec2(origin.x + dir.x * t, origin.y + dir.y * t);
}

std::optional<Vec2> RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
  return engine::CanvasToLocal(GetTransform(), canvasPoint);
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
  const auto local = CanvasToLocal(canvasPoint);
  return local && LocalRect().Contains(*local);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  // Has to come last, because the local position is worked out from the anchors set above.
  SetAnchoredPosition({0, 0});
}

void RectTransform::Describe(Inspector& out) const {
  if (auto rect = ScreenRects::OfRect(Owner())) out.Add("screenRect", *rect);
}

}  // namespace engine
