// SDL refuses a whole textured mesh when any vertex it is handed has a coordinate outside
// [0, 1]: what the GPU path hands it must keep inside, and still draw what the CPU compositor
// draws with its clamped sampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/SdlGpuMesh.h"

namespace {

soft::Vertex GpuMeshVertex(float x, float y, float u, float v) { return {{x, y}, {200, 100, 50, 255}, {u, v}}; }

bool GpuMeshInside(const std::vector<soft::Vertex>& vs) {
  return std::all_of(vs.begin(), vs.end(),
                     [](const soft::Vertex& v) { return v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1; });
}

TEST(SdlGpuMesh, HandsOnlyTheVerticesItsIndicesReachRebased) {
  // Vertex 0 is another item's, stretched past its texture; this quad is 2..5.
  const std::vector<soft::Vertex> all = {GpuMeshVertex(0, 0, -0.2f, -0.2f), GpuMeshVertex(1, 0, 1.2f, 0),
                                         GpuMeshVertex(10, 10, 0, 0),       GpuMeshVertex(20, 10, 1, 0),
                                         GpuMeshVertex(20, 20, 1, 1),       GpuMeshVertex(10, 20, 0, 1)};
  const int indices[] = {2, 3, 4, 2, 4, 5};
  std::vector<soft::Vertex> vs;
  std::vector<int> out;
  sdl::GpuMesh(all, indices, 6, true, vs, out);
  ASSERT_EQ(vs.size(), 4u);
  EXPECT_EQ(vs[0].position.x, 10);
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // An index past the vertices hands nothing rather than a mesh SDL would refuse.
  const int bad[] = {2, 3, 9};
  sdl::GpuMesh(all, bad, 3, true, vs, out);
  EXPECT_TRUE(vs.empty());
  EXPECT_TRUE(out.empty());
}

TEST(SdlGpuMesh, AStretchedQuadBecomesAGridWhoseOuterCellsKeepToTheEdge) {
  // A backdrop from y = -20 to 120 whose texture spans y = 0..100 (v runs -0.2..1.2), x inside.
  const std::vector<soft::Vertex> all = {GpuMeshVertex(0, -20, 0, -0.2f), GpuMeshVertex(50, -20, 1, -0.2f),
                                         GpuMeshVertex(50, 120, 1, 1.2f), GpuMeshVertex(0, 120, 0, 1.2f)};
  const int indices[] = {0, 1, 2, 0, 2, 3};
  std::vector<soft::Vertex> vs;
  std::vector<int> out;
  sdl::GpuMesh(all, indices, 6, true, vs, out);
  EXPECT_TRUE(GpuMeshInside(vs));
  ASSERT_EQ(vs.size(), 8u);  // 2 columns of lines by 4 rows: cuts at y = 0 and y = 100
  EXPECT_EQ(out.size(), 18u);
  float area = 0;
  for (std::size_t t = 0; t + 2 < out.size(); t += 3) {
    const soft::Point a = vs[out[t]].position, b = vs[out[t + 1]].position, c = vs[out[t + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  EXPECT_FLOAT_EQ(area, 50 * 140);  // the same rectangle, covered once
  // Inside the texture the mapping is the quad's own; beyond it, the edge row.
  for (const soft::Vertex& v : vs) {
    const float expected = std::clamp((v.position.y + 20) / 140 * 1.4f - 0.2f, 0.f, 1.f);
    EXPECT_NEAR(v.uv.y, expected, 1e-5f) << "at y " << v.position.y;
    EXPECT_EQ(v.uv.x, v.position.x == 0 ? 0 : 1);
    EXPECT_EQ(v.color.a, 255);
  }
}

TEST(SdlGpuMesh, OtherShapesAreClampedAndUntexturedOnesLeftAlone) {
  const std::vector<soft::Vertex> all = {GpuMeshVertex(0, 0, -0.5f, 0), GpuMeshVertex(10, 0, 1.5f, 0),
                                         GpuMeshVertex(5, 10, 0.5f, 2)};
  const int indices[] = {0, 1, 2};
  std::vector<soft::Vertex> vs;
  std::vector<int> out;
  sdl::GpuMesh(all, indices, 3, true, vs, out);
  ASSERT_EQ(vs.size(), 3u);
  EXPECT_TRUE(GpuMeshInside(vs));
  EXPECT_EQ(vs[2].uv.y, 1);
  sdl::GpuMesh(all, indices, 3, false, vs, out);
  EXPECT_EQ(vs[0].uv.x, -0.5f);
}

}  // namespace
