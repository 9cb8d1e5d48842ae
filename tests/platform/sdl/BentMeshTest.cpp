// The flame's strip, bent as the rig bends it at full tilt and in a flicker, drawn additively by
// the compositor, against a plain scalar rasteriser of the same strip: each pixel centre inside
// the strip sampled once, by barycentric interpolation. A strip whose triangles fold over each
// other, or a rasteriser that drops or repeats pixels, shows dots and seams the reference lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/render/BoneRig.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/soft/SoftPixels.h"

namespace {

using engine::Vec2;

constexpr int kBentW = 540, kBentH = 960;  // the window the tour shoots, half the canvas
constexpr float kBentScale = 0.5f;

// A smooth texture: neighbouring texels differ by a level or two, so nearest and filtered
// sampling agree within a few levels and only coverage faults stand out.
struct BentTexture {
  static constexpr int kW = 96, kH = 64;
  std::vector<std::uint32_t> texels;
  BentTexture() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(60 + x), static_cast<std::uint8_t>(40 + 2 * y),
                                 static_cast<std::uint8_t>(100 + (x + y) / 2), 200});
    texels = soft::Premultiply(rgba.data(), kW, kH);
  }
  soft::Image Image() const { return {texels.data(), kW, kH}; }
};

// The premultiplied texel at (u, v) in 0..1, filtered from its four neighbours.
std::array<double, 3> BentSample(const soft::Image& img, float u, float v) {
  const double x = std::clamp(static_cast<double>(u) * img.width - 0.5, 0.0, img.width - 1.0);
  const double y = std::clamp(static_cast<double>(v) * img.height - 0.5, 0.0, img.height - 1.0);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, img.width - 1), y1 = std::min(y0 + 1, img.height - 1);
  const double fx = x - x0, fy = y - y0;
  std::array<double, 3> out{};
  for (int c = 0; c < 3; ++c) {
    auto at = [&](int tx, int ty) {
      return static_cast<double>(img.pixels[ty * img.width + tx] >> (16 - 8 * c) & 255);
    };
    out[static_cast<std::size_t>(c)] =
        (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
  }
  return out;
}

// Each pixel centre inside the mesh, sampled once from the first triangle over it. Edges follow
// the top-left rule.
std::vector<std::array<double, 3>> BentReference(const soft::Image& img, const std::vector<soft::Vertex>& v,
                                                 const std::vector<int>& idx, std::vector<bool>& covered) {
  std::vector<std::array<double, 3>> out(static_cast<std::size_t>(kBentW * kBentH));
  covered.assign(out.size(), false);
  for (std::size_t k = 0; k + 3 <= idx.size(); k += 3) {
    soft::Vertex t[3] = {v[static_cast<std::size_t>(idx[k])], v[static_cast<std::size_t>(idx[k + 1])],
                         v[static_cast<std::size_t>(idx[k + 2])]};
    auto edge = [](soft::Point a, soft::Point b, double x, double y) {
      return (static_cast<double>(b.x) - a.x) * (y - a.y) - (static_cast<double>(b.y) - a.y) * (x - a.x);
    };
    double area = edge(t[0].position, t[1].position, t[2].position.x, t[2].position.y);
    if (area == 0) continue;
    if (area < 0) {
      std::swap(t[1], t[2]);
      area = -area;
    }
    // A centre on an edge two triangles share goes to one of them: the edge walked one way
    // owns it, walked back it does not.
    auto topLeft = [](soft::Point a, soft::Point b) { return (a.y == b.y && b.x < a.x) || b.y > a.y; };
    const double x0 = std::floor(std::min({t[0].position.x, t[1].position.x, t[2].position.x}));
    const double x1 = std::ceil(std::max({t[0].position.x, t[1].position.x, t[2].position.x}));
    const double y0 = std::floor(std::min({t[0].position.y, t[1].position.y, t[2].position.y}));
    const double y1 = std::ceil(std::max({t[0].position.y, t[1].position.y, t[2].position.y}));
    for (int py = std::max(0, static_cast<int>(y0)); py < std::min(kBentH, static_cast<int>(y1) + 1); ++py)
      for (int px = std::max(0, static_cast<int>(x0)); px < std::min(kBentW, static_cast<int>(x1) + 1); ++px) {
        const double cx = px + 0.5, cy = py + 0.5;
        double w[3];
        bool in = true;
        for (int e = 0; e < 3; ++e) {
          const soft::Point a = t[(e + 1) % 3].position, b = t[(e + 2) % 3].position;
          w[e] = edge(a, b, cx, cy);
          in = in && (w[e] > 0 || (w[e] == 0 && topLeft(a, b)));
        }
        const std::size_t at = static_cast<std::size_t>(py * kBentW + px);
        if (!in || covered[at]) continue;
        covered[at] = true;
        float u = 0, tv = 0;
        for (int e = 0; e < 3; ++e) {
          u += static_cast<float>(w[e] / area) * t[e].uv.x;
          tv += static_cast<float>(w[e] / area) * t[e].uv.y;
        }
        out[at] = BentSample(img, u, tv);
      }
  }
  return out;
}

// The flame's outer layer as the lighter builds it, posed by its bone's length, the lean of
// its main target and the flicker's pull on its middle.
struct BentPose {
  std::string name;
  float length;  // the bone's x scale (100 stands upright)
  Vec2 mainTarget, pull;
};

struct BentRig {
  engine::World world;
  engine::SceneObject& flame = world.CreateObject("flame");
  engine::SceneObject& bones = world.CreateObject("bones", &flame);
  engine::SceneObject& ikMain = world.CreateObject("ikMain", &flame);
  engine::SceneObject& ikDop = world.CreateObject("ikDop", &flame);
  engine::BoneRig& rig = flame.AddComponent<engine::BoneRig>();
  explicit BentRig(const BentPose& pose) {
    flame.GetTransform().SetPosition({540.3f, 1000.7f, 0});
    bones.GetTransform().SetLocalEulerAngles({0, 0, 90});
    bones.GetTransform().SetLocalScale({100, 1, 1});
    ikMain.GetTransform().SetLocalPosition({0, 400, 0});
    ikDop.GetTransform().SetLocalPosition({0, 200, 0});
    auto texture = std::make_shared<engine::Texture>();
    texture->width = BentTexture::kW;
    texture->height = BentTexture::kH;
    rig.sprite = engine::Sprite::FromTexture(texture, "flame");
    rig.blend = engine::BlendMode::Additive;
    rig.root = &bones;
    rig.mainTarget = &ikMain;
    rig.secondTarget = &ikDop;
    rig.restLength = 4;
    rig.width = 220;
    rig.baseExtension = 0.05f;
    rig.segments = 20;
    world.Step(0.016f);  // the rig keeps the middle target's rest
    bones.GetTransform().SetLocalScale({pose.length, 1, 1});
    ikMain.GetTransform().SetLocalPosition({pose.mainTarget.x, pose.mainTarget.y, 0});
    ikDop.GetTransform().SetLocalPosition({pose.pull.x, 200 + pose.pull.y, 0});
  }
};

TEST(BentMesh, ABentFlameStripMatchesAScalarRasteriserPixelForPixel) {
  const BentPose poses[] = {
      {"upright", 100, {0, 400}, {0, 0}},
      {"flicker pulling the middle", 100, {0, 400}, {10, -6}},
      {"leaning 45 degrees", 100, {-400, 400}, {0, 0}},
      {"on its side, short (the tour's side pose)", 30, {-400, 400}, {8, 4}},
      {"on its side, the other way", 30, {400, 400}, {-10, 0}},
      {"lying flat, shortest", 10, {-500, 0}, {0, 0}},
      {"bent past a right angle", 60, {-400, -100}, {30, 0}},
  };
  const BentTexture texture;
  const soft::Image image = texture.Image();
  for (const BentPose& pose : poses) {
    BentRig r(pose);
    engine::DrawList list;
    engine::BuildDrawList(r.world, list);
    ASSERT_EQ(list.items.size(), 1u) << pose.name;
    std::vector<soft::Vertex> vertices;
    for (const engine::Vertex& v : list.vertices)
      vertices.push_back(
          {{v.position.x * kBentScale, v.position.y * kBentScale}, {255, 255, 255, 255}, {v.uv.x, v.uv.y}});
    std::vector<int> indices(list.indices.begin(), list.indices.end());

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kBentW * kBentH), 0xFF000000u);
    soft::DrawTriangles({pixels.data(), kBentW, {0, 0, kBentW, kBentH}}, image, soft::Blend::Add, vertices.data(),
                        indices.data(), static_cast<int>(indices.size()));
    std::vector<bool> covered;
    const auto want = BentReference(image, vertices, indices, covered);

    int drawn = 0, wrong = 0;
    std::string first;
    for (int y = 0; y < kBentH; ++y)
      for (int x = 0; x < kBentW; ++x) {
        const std::size_t at = static_cast<std::size_t>(y * kBentW + x);
        const std::uint32_t p = pixels[at];
        drawn += covered[at];
        bool ok = true;
        for (int c = 0; c < 3; ++c) {
          const double got = p >> (16 - 8 * c) & 255;
          ok = ok && std::abs(got - (covered[at] ? want[at][static_cast<std::size_t>(c)] : 0.0)) <= 4.0;
        }
        if (!ok && wrong++ == 0)
          first = std::to_string(x) + "," + std::to_string(y) + ": got " + std::to_string(p >> 16 & 255) +
                  (covered[at] ? " want " + std::to_string(static_cast<int>(want[at][0])) : " want nothing");
      }
    EXPECT_GT(drawn, 400) << pose.name;
    EXPECT_EQ(wrong, 0) << pose.name << ": " << wrong << " of " << drawn << " pixels differ, first at " << first;
  }
}

}  // namespace
