/*
 * Recognises quads at least as large as the canvas and stretches them over the window around it.
 * The first function only tests: it works on a draw list in canvas units and returns the quad's
 * four vertex indices. The second takes such corners converted to output pixels and moves them in
 * place. Size decides whether a quad qualifies, its position only which sides move, so one sliding
 * across the canvas still counts.
 */
#include "platform/soft/Backdrop.h"

#include <algorithm>
#include <cmath>

namespace soft {
namespace {

// Half a pixel of slack: a canvas-filling rectangle lands on the canvas's edges up to rounding.
constexpr float kBackdropSlack = 0.5f;

struct BackdropCanvas {
  float x0, y0, x1, y1;
};

BackdropCanvas CanvasArea(const Letterbox& box) {
  return {box.offset.x, box.offset.y, box.offset.x + box.canvas.x * box.scale, box.offset.y + box.canvas.y * box.scale};
}

}  // namespace

std::optional<std::array<std::uint32_t, 4>> BackdropCorners(const engine::DrawList& list, const engine::DrawItem& item,
                                                            const Letterbox& box) {
  if (item.kind != engine::DrawItem::Kind::Mesh || item.indexCount != 6 ||
      std::size_t{item.firstIndex} + 6 > list.indices.size())
    return std::nullopt;
  std::array<std::uint32_t, 4> corners{};
  std::size_t n = 0;
  for (std::uint32_t k = 0; k < 6; ++k) {
    const std::uint32_t index = list.indices[item.firstIndex + k];
    if (index >= list.vertices.size()) return std::nullopt;
    // The six indices must name exactly four different vertices, as 0 1 2 0 2 3 does; a fifth
    // rejects the item.
    if (std::find(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(n), index) ==
        corners.begin() + static_cast<std::ptrdiff_t>(n)) {
      if (n == 4) return std::nullopt;
      corners[n++] = index;
    }
  }
  if (n != 4) return std::nullopt;
  // Axis-aligned: two distinct x and two distinct y, each corner on one of each.
  const engine::Vec2 first = list.vertices[corners[0]].position;
  float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
  for (std::uint32_t c : corners) {
    const engine::Vec2 p = list.vertices[c].position;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  for (std::uint32_t c : corners) {
    const engine::Vec2 p = list.vertices[c].position;
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return std::nullopt;
  }
  // The slack is in pixels but positions here are in canvas units: at scale 0.5 half a pixel is 1
  // unit, so a 1080-wide canvas accepts a quad 1079 wide.
  const float slack = kBackdropSlack / box.scale;
  if (!(x1 - x0 >= box.canvas.x - slack && y1 - y0 >= box.canvas.y - slack)) return std::nullopt;
  return corners;
}

void ExtendBackdrop(const Letterbox& box, std::array<Vertex*, 4> corners) {
  const BackdropCanvas canvas = CanvasArea(box);
  float x0 = corners[0]->position.x, x1 = x0, y0 = corners[0]->position.y, y1 = y0;
  for (const Vertex* v : corners) {
    x0 = std::min(x0, v->position.x), x1 = std::max(x1, v->position.x);
    y0 = std::min(y0, v->position.y), y1 = std::max(y1, v->position.y);
  }
  if (!(x1 > x0 && y1 > y0)) return;
  // The texture's rate along each axis, from a corner and its neighbours along x and along y.
  const Vertex* origin = corners[0];
  const Vertex* alongX = nullptr;
  const Vertex* alongY = nullptr;
  for (const Vertex* v : corners) {
    if (v->position.y == origin->position.y && v->position.x != origin->position.x) alongX = v;
    if (v->position.x == origin->position.x && v->position.y != origin->position.y) alongY = v;
  }
  if (!alongX || !alongY) return;
  const float dx = alongX->position.x - origin->position.x, dy = alongY->position.y - origin->position.y;
  const Point perX{(alongX->uv.x - origin->uv.x) / dx, (alongX->uv.y - origin->uv.y) / dx};
  const Point perY{(alongY->uv.x - origin->uv.x) / dy, (alongY->uv.y - origin->uv.y) / dy};
  const float outW = box.output.x, outH = box.output.y;
  for (Vertex* v : corners) {
    Point p = v->position;
    // Sides are matched against the extents taken before the loop, so moving one corner does not
    // sway the test of the next. The min and max let a side move only outward.
    if (p.x == x0 && x0 <= canvas.x0 + kBackdropSlack) p.x = std::min(p.x, 0.f);
    if (p.x == x1 && x1 >= canvas.x1 - kBackdropSlack) p.x = std::max(p.x, outW);
    if (p.y == y0 && y0 <= canvas.y0 + kBackdropSlack) p.y = std::min(p.y, 0.f);
    if (p.y == y1 && y1 >= canvas.y1 - kBackdropSlack) p.y = std::max(p.y, outH);
    // With 540 canvas pixels centred in a 640-pixel output, a left corner at x 50 with u 0 and a
    // rate of 1/540 moves by -50, so its u becomes about -0.093 and the picture inside the canvas
    // stays put.
    const float mx = p.x - v->position.x, my = p.y - v->position.y;
    v->uv = {v->uv.x + perX.x * mx + perY.x * my, v->uv.y + perX.y * mx + perY.y * my};
    v->position = p;
  }
}

}  // namespace soft
