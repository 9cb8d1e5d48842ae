// Repaint planning: items are paired with last frame's by who drew them and their rank among
// that drawer's items; a pair whose vertices differ, or an item without a pair, dirties the
// pixels of its triangles, old and new. Kept items must keep their order, or all is repainted.
#include "platform/soft/RepaintPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/soft/Backdrop.h"

namespace soft {

namespace {

// Each rectangle costs a pass over the items and a draw per item under it, so neighbours merge;
// scattered ones (sparks) stay apart, as one box round them all would repaint far more.
bool WorthMerging(const PixelRect& a, const PixelRect& b) {
  return Union(a, b).Area() <= a.Area() + b.Area() + 32 * 32;
}

// Pixels that geometry spanning these canvas points may touch: rounded out, and a pixel more for
// the renderer's own rounding.
PixelRect Cover(engine::Vec2 lo, engine::Vec2 hi) {
  return {static_cast<int>(std::floor(lo.x)) - 1, static_cast<int>(std::floor(lo.y)) - 1,
          static_cast<int>(std::ceil(hi.x)) + 1, static_cast<int>(std::ceil(hi.y)) + 1};
}

// Indices as the renderer reads them: one past the vertices means vertex 0.
const engine::Vertex& VertexAt(const engine::DrawList& list, std::uint32_t index) {
  return list.vertices[index < list.vertices.size() ? index : 0];
}

bool IsAdditive(const engine::DrawItem& item) {
  return item.kind == engine::DrawItem::Kind::Mesh && item.blend == engine::BlendMode::Additive;
}

bool Drawable(const engine::DrawList& list, const engine::DrawItem& item) {
  if (item.kind == engine::DrawItem::Kind::Text) return item.textIndex < list.texts.size();
  return item.indexCount > 0 && !list.vertices.empty() &&
         std::size_t{item.firstIndex} + item.indexCount <= list.indices.size();
}

// The pixels of `count` indices from `first`, triangle by triangle, handed to `f`.
template <class F>
void ForEachTriangle(const engine::DrawList& list, const engine::DrawItem& item, const Letterbox& box, F&& f) {
  for (std::uint32_t k = 0; k + 3 <= item.indexCount; k += 3) {
    engine::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (std::uint32_t c = 0; c < 3; ++c) {
      const engine::Vec2 p = box.ToPixels(VertexAt(list, list.indices[item.firstIndex + k + c]).position);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    f(Cover(lo, hi));
  }
}

}  // namespace

PixelRect CanvasPixels(const Letterbox& box) {
  const engine::Vec2 size = box.canvas * box.scale;
  const int x = static_cast<int>(std::lround(box.offset.x)), y = static_cast<int>(std::lround(box.offset.y));
  return {x, y, x + static_cast<int>(std::lround(size.x)), y + static_cast<int>(std::lround(size.y))};
}

void DirtyRects::Add(PixelRect r) {
  if (r.Empty()) return;
  // Merge until nothing more is worth it: a grown rectangle may now reach another.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      if (rects_[i].Intersects(r) || WorthMerging(rects_[i], r)) {
        r = Union(r, rects_[i]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  if (rects_.size() < maxRects_) {
    rects_.push_back(r);
    return;
  }
  auto growth = [&r](const PixelRect& e) { return Union(e, r).Area() - e.Area(); };
  auto best = std::min_element(rects_.begin(), rects_.end(),
                               [&](const PixelRect& a, const PixelRect& b) { return growth(a) < growth(b); });
  const PixelRect grown = Union(*best, r);
  rects_.erase(best);
  Add(grown);
}

void RepaintPlanner::SortByDrawer(const engine::DrawList& list, std::vector<Key>& keys) {
  keys.resize(list.items.size());
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = {list.items[i].source, i};
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return std::less<>{}(a.source, b.source); });
}

bool RepaintPlanner::SameItem(const engine::DrawList& list, std::size_t i, std::size_t j) const {
  const engine::DrawItem& a = list.items[i];
  const engine::DrawItem& b = last_.items[j];
  if (a.kind != b.kind || a.texture != b.texture || a.blend != b.blend || a.indexCount != b.indexCount) return false;
  if (a.kind == engine::DrawItem::Kind::Text) return list.texts[a.textIndex] == last_.texts[b.textIndex];
  for (std::uint32_t k = 0; k < a.indexCount; ++k) {
    const engine::Vertex& u = VertexAt(list, list.indices[a.firstIndex + k]);
    const engine::Vertex& v = VertexAt(last_, last_.indices[b.firstIndex + k]);
    if (std::memcmp(&u, &v, sizeof u) != 0) return false;
  }
  return true;
}

const RepaintPlanner::Plan& RepaintPlanner::Next(const engine::DrawList& list, const Letterbox& box,
                                                 const TextBounds& textBounds) {
  // Each item's triangles are converted to pixels once: their union bounds the item, and they
  // are what a changed item dirties, now and as last frame's item next frame.
  plan_.itemBounds.resize(list.items.size());
  triangles_.clear();
  firstTriangle_.resize(list.items.size() + 1);
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const engine::DrawItem& item = list.items[i];
    firstTriangle_[i] = triangles_.size();
    PixelRect bounds;
    if (Drawable(list, item) && item.kind == engine::DrawItem::Kind::Text) {
      bounds = textBounds(list.texts[item.textIndex]).value_or(PixelRect{});
    } else if (Drawable(list, item)) {
      ForEachTriangle(list, item, box, [&](const PixelRect& t) {
        bounds = Union(bounds, t);
        triangles_.push_back(t);
      });
    }
    plan_.itemBounds[i] = bounds;
  }
  firstTriangle_[list.items.size()] = triangles_.size();
  plan_.rects.clear();
  plan_.steadyPrefix = 0;
  plan_.full = !valid_ || !(box == lastBox_) ||
               std::memcmp(&list.clearColor, &last_.clearColor, sizeof(engine::Color)) != 0;

  if (!plan_.full) {
    dirty_.Clear();
    auto dirtyItem = [&](const engine::DrawList& l, std::size_t index, const PixelRect& bounds) {
      // A backdrop reaches past the canvas, where rectangles do not go: it repaints all.
      if (BackdropCorners(l, l.items[index], &l == &list ? box : lastBox_)) plan_.full = true;
      const bool now = &l == &list;
      const std::vector<PixelRect>& triangles = now ? triangles_ : lastTriangles_;
      const std::vector<std::size_t>& first = now ? firstTriangle_ : lastFirstTriangle_;
      if (l.items[index].kind == engine::DrawItem::Kind::Text) return dirty_.Add(bounds);
      // A mesh's triangles mostly adjoin the one before: joined first as the set would join
      // them, they reach the set as a few rectangles instead of one by one.
      PixelRect run;
      for (std::size_t t = first[index]; t < first[index + 1]; ++t) {
        if (run.Empty() || run.Intersects(triangles[t]) || WorthMerging(run, triangles[t])) {
          run = Union(run, triangles[t]);
        } else {
          dirty_.Add(run);
          run = triangles[t];
        }
      }
      dirty_.Add(run);
    };
    // Pair by drawer and rank: both lists sorted by drawer, order kept within a drawer.
    SortByDrawer(list, keys_);
    pairOf_.assign(list.items.size(), kUnpaired);
    paired_.assign(last_.items.size(), false);
    for (std::size_t a = 0, b = 0; a < keys_.size() && b < lastKeys_.size();) {
      if (keys_[a].source == lastKeys_[b].source) {
        pairOf_[keys_[a].index] = lastKeys_[b].index;
        paired_[lastKeys_[b].index] = true;
        ++a, ++b;
      } else if (std::less<>{}(keys_[a].source, lastKeys_[b].source)) {
        ++a;
      } else {
        ++b;
      }
    }
    std::size_t lastKept = 0;
    bool anyKept = false;
    kept_.assign(list.items.size(), false);
    for (std::size_t i = 0; i < list.items.size() && !plan_.full; ++i) {
      const std::size_t j = pairOf_[i];
      if (j == kUnpaired) {
        dirtyItem(list, i, plan_.itemBounds[i]);
      } else if (SameItem(list, i, j)) {
        // Kept items drawn in another order would cover each other differently.
        if (anyKept && j < lastKept) plan_.full = true;
        lastKept = j;
        anyKept = true;
        kept_[i] = true;
      } else {
        dirtyItem(list, i, plan_.itemBounds[i]);
        dirtyItem(last_, j, lastBounds_[j]);
      }
    }
    for (std::size_t j = 0; j < last_.items.size(); ++j)
      if (!paired_[j]) dirtyItem(last_, j, lastBounds_[j]);

    // Additive blending is a saturating add per channel, so a run of additive items gives the
    // same pixels in any order.
    plan_.order.clear();
    for (std::size_t i = 0; i < list.items.size();) {
      std::size_t end = i + 1;
      while (IsAdditive(list.items[i]) && end < list.items.size() && IsAdditive(list.items[end])) ++end;
      for (std::size_t k = i; k < end; ++k)
        if (kept_[k]) plan_.order.push_back(k);
      for (std::size_t k = i; k < end; ++k)
        if (!kept_[k]) plan_.order.push_back(k);
      i = end;
    }
    while (plan_.steadyPrefix < plan_.order.size() && plan_.steadyPrefix < lastOrder_.size() &&
           kept_[plan_.order[plan_.steadyPrefix]] &&
           pairOf_[plan_.order[plan_.steadyPrefix]] == lastOrder_[plan_.steadyPrefix])
      ++plan_.steadyPrefix;

    const PixelRect canvas = CanvasPixels(box);
    for (const PixelRect& r : dirty_.Rects()) {
      const PixelRect inside = Intersection(r, canvas);
      if (!inside.Empty()) plan_.rects.push_back(inside);
    }
    std::int64_t area = 0;
    for (const PixelRect& r : plan_.rects) area += r.Area();
    if (static_cast<double>(area) > kMaxPartialShare * static_cast<double>(canvas.Area())) plan_.full = true;
  }
  if (plan_.full) {
    plan_.rects.clear();
    plan_.steadyPrefix = 0;
    plan_.order.resize(list.items.size());
    for (std::size_t i = 0; i < plan_.order.size(); ++i) plan_.order[i] = i;
  }
  lastOrder_ = plan_.order;

  last_ = list;
  SortByDrawer(last_, lastKeys_);
  lastBox_ = box;
  lastBounds_ = plan_.itemBounds;
  std::swap(triangles_, lastTriangles_);
  std::swap(firstTriangle_, lastFirstTriangle_);
  valid_ = true;
  return plan_;
}

}  // namespace soft
