/*
 * Copies the span of vertices a mesh uses and shifts its indices to match, then deals with texture
 * coordinates outside [0, 1]. A mesh without any passes straight through. A plain rectangle in one
 * colour is rebuilt as a grid cut at the texture's edges, and whatever fails that test has its
 * coordinates clamped in place.
 */
#include "platform/sdl/SdlGpuMesh.h"

#include <algorithm>
#include <utility>

#include "platform/soft/ColorBytes.h"

namespace sdl {

void GpuMesh(const std::vector<soft::Vertex>& all, const int* indices, std::uint32_t count, bool textured,
             std::vector<soft::Vertex>& vertices, std::vector<int>& out) {
  vertices.clear();
  out.clear();
  if (count == 0) return;
  // The span runs from the lowest to the highest index: 10, 12, 11 copies vertices 10 to 12 and
  // becomes 0, 2, 1. Unused vertices inside the span are copied too, so they count in the check
  // below.
  int lo = indices[0], hi = indices[0];
  for (std::uint32_t k = 1; k < count; ++k) lo = std::min(lo, indices[k]), hi = std::max(hi, indices[k]);
  if (lo < 0 || static_cast<std::size_t>(hi) >= all.size()) return;
  auto inside = [](float t) { return t >= 0.f && t <= 1.f; };
  auto clamp01 = [](float t) { return std::clamp(t, 0.f, 1.f); };
  vertices.assign(all.begin() + lo, all.begin() + hi + 1);
  const bool outside = textured && std::any_of(vertices.begin(), vertices.end(), [&](const soft::Vertex& v) {
                         return !inside(v.uv.x) || !inside(v.uv.y);
                       });
  if (!outside) {
    for (std::uint32_t k = 0; k < count; ++k) out.push_back(indices[k] - lo);
    return;
  }
  if (vertices.size() == 4) {
    // An axis-aligned quad whose u runs along x and v along y.
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const soft::Vertex& v : vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    // Indexed by right, then bottom. Two vertices on one corner leave another slot null, which
    // rules the grid out. Exact comparison works because the bounds are copied from these same
    // positions.
    const soft::Vertex* at[2][2] = {};
    bool corners = x1 > x0 && y1 > y0 && std::all_of(vertices.begin(), vertices.end(), [&](const soft::Vertex& v) {
                     return soft::SameColor(v.color, vertices[0].color);
                   });
    for (const soft::Vertex& v : vertices) {
      const bool left = v.position.x == x0, right = v.position.x == x1, top = v.position.y == y0,
                 bottom = v.position.y == y1;
      if (!(left || right) || !(top || bottom)) corners = false;
      if (corners) at[right ? 1 : 0][bottom ? 1 : 0] = &v;
    }
    if (corners && at[0][0] && at[1][0] && at[0][1] && at[1][1] && at[0][0]->uv.x == at[0][1]->uv.x &&
        at[1][0]->uv.x == at[1][1]->uv.x && at[0][0]->uv.y == at[1][0]->uv.y && at[0][1]->uv.y == at[1][1]->uv.y) {
      // Cuts where the texture's edges fall, then each line's coordinate clamped.
      auto lines = [&](float p0, float p1, float t0, float t1) {
        // Pairs of position and coordinate. For positions 0 to 300 with u from -1 to 2, the cuts
        // fall at 100 and 200, giving (0, 0), (100, 0), (200, 1), (300, 1).
        std::vector<std::pair<float, float>> l = {{p0, clamp01(t0)}};
        for (float edge : {0.f, 1.f}) {
          if (t1 == t0) break;
          const float f = (edge - t0) / (t1 - t0);
          if (f > 0.f && f < 1.f) l.emplace_back(p0 + f * (p1 - p0), edge);
        }
        l.emplace_back(p1, clamp01(t1));
        // A mirrored texture, where t1 is below t0, finds the cut for 1 before the one for 0 in
        // position, so the order must be restored.
        std::sort(l.begin(), l.end());
        return l;
      };
      const auto xs = lines(x0, x1, at[0][0]->uv.x, at[1][0]->uv.x);
      const auto ys = lines(y0, y1, at[0][0]->uv.y, at[0][1]->uv.y);
      const soft::Color tint = at[0][0]->color;
      vertices.clear();
      for (const auto& [y, v] : ys)
        for (const auto& [x, u] : xs) vertices.push_back({{x, y}, tint, {u, v}});
      const int w = static_cast<int>(xs.size());
      // Two triangles per cell: four lines each way make 16 vertices, 9 cells and 54 indices.
      for (int j = 0; j + 1 < static_cast<int>(ys.size()); ++j)
        for (int i = 0; i + 1 < w; ++i) {
          const int a = j * w + i, b = a + 1, c = a + w, d = c + 1;
          out.insert(out.end(), {a, b, d, a, d, c});
        }
      return;
    }
  }
  for (soft::Vertex& v : vertices) v.uv = {clamp01(v.uv.x), clamp01(v.uv.y)};
  for (std::uint32_t k = 0; k < count; ++k) out.push_back(indices[k] - lo);
}

}  // namespace sdl
