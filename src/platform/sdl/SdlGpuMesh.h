// SDL draws a textured mesh only when every vertex it is handed has u and v in [0, 1], the
// ones no index uses included. So each mesh goes with just the vertices its indices reach
// (rebased), and a quad stretched past its texture's edges (a backdrop reaching the window's
// edges) as a grid whose outer cells keep to the edge texels, as the CPU compositor's clamped
// sampling draws it. Any other coordinate outside is clamped.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/soft/Vertex.h"

namespace sdl {

// The mesh of `count` indices into `all` as SDL takes it: `vertices` and `indices` rebased to
// them; both empty when an index falls outside `all`. `textured`: only then do coordinates count.
void GpuMesh(const std::vector<soft::Vertex>& all, const int* indices, std::uint32_t count, bool textured,
             std::vector<soft::Vertex>& vertices, std::vector<int>& rebased);

}  // namespace sdl
