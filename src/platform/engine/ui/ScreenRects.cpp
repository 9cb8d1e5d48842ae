// Screen rectangles from rect corners or from draw-list bounds (items know their source).
#include "platform/engine/ui/ScreenRects.h"

#include <algorithm>

#include "platform/engine/scene/World.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// Gathers one bounding rectangle per drawing object in the constructor, then answers lookups from
// that map or from live transforms. Of tries OfRect first, so the map matters only for objects
// without a canvas or rect transform. The map reflects the draw list at construction, while OfRect
// reads the current layout.
Rect Union(const Rect& a, const Rect& b) {
  const Vec2 lo = glm::min(a.Min(), b.Min()), hi = glm::max(a.Max(), b.Max());
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

ScreenRects::ScreenRects(const DrawList& drawn) {
  for (const DrawItem& item : drawn.items) {
    if (!item.source) continue;
    std::optional<Rect> bounds;
    if (item.kind == DrawItem::Kind::Text) {
      if (item.textIndex < drawn.texts.size()) bounds = drawn.texts[item.textIndex].rect;
    } else {
      // Capped at the index count, so an item whose range runs past the end of the list is read
      // only as far as indices exist.
      const std::size_t end =
          std::min<std::size_t>(drawn.indices.size(), std::size_t{item.firstIndex} + item.indexCount);
      for (std::size_t i = item.firstIndex; i < end; ++i) {
        if (drawn.indices[i] >= drawn.vertices.size()) continue;
        const Vec2 p = drawn.vertices[drawn.indices[i]].position;
        // The first vertex seeds a zero-size box, so the origin never counts by accident: (2, 3)
        // then (5, 1) give x 2, y 1, width 3, height 2.
        bounds = bounds ? Union(*bounds, Rect{p.x, p.y, 0, 0}) : Rect{p.x, p.y, 0, 0};
      }
    }
    if (!bounds) continue;
    // An object that drew several items already has an entry; try_emplace leaves it as it is and
    // the next line widens it.
    auto [it, added] = drawn_.try_emplace(item.source, *bounds);
    if (!added) it->second = Union(it->second, *bounds);
  }
}

std::optional<Rect> ScreenRects::Of(const SceneObject& object) const {
  if (auto rect = OfRect(object)) return rect;
  if (auto it = drawn_.find(&object); it != drawn_.end()) return it->second;
  return std::nullopt;
}

std::optional<Rect> ScreenRects::OfRect(const SceneObject& object) {
  if (const std::optional<Rect> local = LocalRectOf(object)) {
    const Transform& t = object.GetTransform();
    const Vec3 corners[4] = {t.TransformPoint({local->x, local->y, 0}),
                             t.TransformPoint({local->x, local->y + local->h, 0}),
                             t.TransformPoint({local->x + local->w, local->y + local->h, 0}),
                             t.TransformPoint({local->x + local->w, local->y, 0})};
    // Taking the extremes over all four corners keeps the box right for turned or mirrored
    // objects. On a canvas 600 high, corners from y 100 to 150 end up at screen y 450 with height
    // 50.
    Vec2 lo(corners[0]), hi(corners[0]);
    for (const Vec3& c : corners) {
      lo = glm::min(lo, Vec2(c));
      hi = glm::max(hi, Vec2(c));
    }
    // World y points up; the screen's points down.
    return Rect{lo.x, object.GetWorld().CanvasSize().y - hi.y, hi.x - lo.x, hi.y - lo.y};
  }
  return std::nullopt;
}

}  // namespace engine
