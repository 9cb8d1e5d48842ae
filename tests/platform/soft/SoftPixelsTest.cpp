#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/render/Texture.h"
#include "platform/soft/SoftPixels.h"

namespace soft {
namespace {

constexpr std::uint32_t kSentinel = 0xFF123456u;

struct Pixels {
  int w, h;
  std::vector<std::uint32_t> px;
  Pixels(int width, int height, std::uint32_t fill = 0xFF000000u)
      : w(width), h(height), px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}
  Target All() { return {px.data(), w, {0, 0, w, h}}; }
  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
};

int Channel(std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 255); }

Vertex V(float x, float y, float u, float v, Color c = {255, 255, 255, 255}) { return {{x, y}, c, {u, v}}; }

// A w x h quad about `centre`, scaled (sx, sy) and then turned by `turn` radians, its texture
// coordinates running from u0 to u1 both ways, its top corners `top` and bottom ones `bottom`;
// corners in order, for the triangles {0, 1, 2, 0, 2, 3}.
struct Placed {
  float sx = 1, sy = 1, turn = 0, u0 = 0, u1 = 1;
  Color top{255, 255, 255, 255}, bottom{255, 255, 255, 255};
};
std::array<Vertex, 4> PlacedQuad(Point centre, float w, float h, const Placed& q) {
  auto at = [&](float x, float y) {
    const float px = x * q.sx, py = y * q.sy;
    return Point{centre.x + px * std::cos(q.turn) - py * std::sin(q.turn),
                 centre.y + px * std::sin(q.turn) + py * std::cos(q.turn)};
  };
  const Point p0 = at(-w / 2, -h / 2), p1 = at(w / 2, -h / 2), p2 = at(w / 2, h / 2), p3 = at(-w / 2, h / 2);
  return {V(p0.x, p0.y, q.u0, q.u0, q.top), V(p1.x, p1.y, q.u1, q.u0, q.top), V(p2.x, p2.y, q.u1, q.u1, q.bottom),
          V(p3.x, p3.y, q.u0, q.u1, q.bottom)};
}

// What SDL's blend equations give, in exact arithmetic: the texel tinted, then
// blended.
std::array<double, 3> Expected(Blend blend, std::array<int, 3> dst, std::array<int, 4> texel, Color tint) {
  const double a = texel[3] / 255.0 * tint.a / 255.0;
  const int mod[3] = {tint.r, tint.g, tint.b};
  std::array<double, 3> out{};
  for (int c = 0; c < 3; ++c) {
    const double src = texel[c] * mod[c] / 255.0;
    switch (blend) {
      case Blend::None: out[c] = src * a; break;  // premultiplied
      case Blend::Alpha: out[c] = src * a + dst[c] * (1 - a); break;
      case Blend::Add: out[c] = std::min(255.0, dst[c] + src * a); break;
    }
  }
  return out;
}

struct BlendCase {
  Blend blend;
  std::array<int, 3> dst;
  std::array<int, 4> texel;  // straight RGBA
  Color tint;
};

// One case, drawn three ways: a tinted copy (rows of every length up to 9, past
// the 4-pixel steps), a textured quad and, for a white texel, a fill.
TEST(SoftPixelsTest, EveryWayOfDrawingBlendsAsSdlDoes) {
  const BlendCase cases[] = {
      {Blend::Alpha, {10, 200, 90}, {250, 40, 120, 255}, {255, 255, 255, 255}},
      {Blend::Alpha, {10, 200, 90}, {250, 40, 120, 128}, {255, 255, 255, 255}},
      {Blend::Alpha, {255, 255, 255}, {0, 0, 0, 200}, {255, 128, 0, 100}},
      {Blend::Alpha, {30, 60, 90}, {255, 255, 255, 255}, {200, 100, 50, 255}},
      {Blend::Alpha, {30, 60, 90}, {255, 255, 255, 0}, {200, 100, 50, 255}},
      {Blend::Add, {10, 200, 90}, {250, 40, 120, 255}, {255, 255, 255, 255}},
      {Blend::Add, {200, 250, 0}, {250, 40, 120, 180}, {255, 255, 255, 255}},
      {Blend::Add, {200, 250, 0}, {255, 255, 255, 255}, {90, 200, 255, 60}},
      {Blend::Add, {255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
      {Blend::None, {10, 200, 90}, {250, 40, 120, 255}, {255, 255, 255, 255}},
      {Blend::None, {10, 200, 90}, {250, 40, 120, 255}, {128, 255, 64, 255}},
  };
  for (const BlendCase& c : cases) {
    const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(c.texel[0]), static_cast<std::uint8_t>(c.texel[1]),
                                  static_cast<std::uint8_t>(c.texel[2]), static_cast<std::uint8_t>(c.texel[3])};
    const auto expected = Expected(c.blend, c.dst, c.texel, c.tint);
    const std::uint32_t dst = 0xFF000000u | static_cast<std::uint32_t>(c.dst[0] << 16 | c.dst[1] << 8 | c.dst[2]);
    auto check = [&](const Pixels& p, int x, int y, const std::string& how) {
      for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(Channel(p.At(x, y), 16 - 8 * ch), expected[static_cast<std::size_t>(ch)], 1.01)
            << how << " blend " << static_cast<int>(c.blend) << " channel " << ch << " texel alpha " << c.texel[3];
    };

    for (int n = 1; n <= 9; ++n) {
      const std::vector<std::uint32_t> row(static_cast<std::size_t>(n), Premultiply(rgba, 1, 1)[0]);
      Pixels p(12, 1, dst);
      Blit(p.All(), {row.data(), n, 1}, 1, 0, c.tint, c.blend);
      for (int x = 1; x <= n; ++x) check(p, x, 0, "copy of " + std::to_string(n));
      EXPECT_EQ(p.At(0, 0), dst);
      EXPECT_EQ(p.At(n + 1, 0), dst);
    }

    const auto texel = Premultiply(rgba, 1, 1);
    Pixels quad(12, 12, dst);
    const Vertex v[4] = {V(1, 1, 0, 0, c.tint), V(11, 1, 1, 0, c.tint), V(11, 11, 1, 1, c.tint),
                         V(1, 11, 0, 1, c.tint)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(quad.All(), {texel.data(), 1, 1}, c.blend, v, indices, 6);
    for (int y = 1; y < 11; ++y)
      for (int x = 1; x < 11; ++x) check(quad, x, y, "quad");
    EXPECT_EQ(quad.At(0, 0), dst);
    EXPECT_EQ(quad.At(11, 11), dst);

    if (c.texel == std::array<int, 4>{255, 255, 255, 255}) {
      Pixels fill(12, 3, dst);
      Fill(fill.All(), {1, 1, 11, 2}, c.tint, c.blend);
      for (int x = 1; x < 11; ++x) check(fill, x, 1, "fill");
      EXPECT_EQ(fill.At(5, 0), dst);
    }
  }
}

// Corner colours that are an affine function of the position spread over both triangles of a
// quad as that same function: each pixel gets the colour at its centre, on every row length.
TEST(SoftPixelsTest, ShadedQuadsTakeTheColourAtEachPixelCentre) {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  const auto texel = Premultiply(white, 1, 1);
  auto color = [](float x, float y) {
    return std::array<float, 4>{20 + 6 * x, 200 - 4 * y, 40 + 2 * x + 3 * y, 60 + 5 * x + 2 * y};
  };
  auto corner = [&](float x, float y) {
    const auto c = color(x, y);
    return V(x, y, 0, 0,
             {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2]),
              static_cast<std::uint8_t>(c[3])});
  };
  for (Blend blend : {Blend::Alpha, Blend::Add}) {
    for (int width = 1; width <= 9; ++width) {
      const float x1 = static_cast<float>(2 + width);
      const Vertex v[4] = {corner(2, 1), corner(x1, 1), corner(x1, 31), corner(2, 31)};
      const int indices[6] = {0, 1, 2, 0, 2, 3};
      Pixels p(12, 32, 0xFF204060u);
      DrawTriangles(p.All(), {texel.data(), 1, 1}, blend, v, indices, 6);
      for (int y = 1; y < 31; ++y)
        for (int x = 2; x < 2 + width; ++x) {
          const auto c = color(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
          const auto expected =
              Expected(blend, {0x20, 0x40, 0x60}, {255, 255, 255, 255},
                       {static_cast<std::uint8_t>(c[0] + 0.5f), static_cast<std::uint8_t>(c[1] + 0.5f),
                        static_cast<std::uint8_t>(c[2] + 0.5f), static_cast<std::uint8_t>(c[3] + 0.5f)});
          for (int ch = 0; ch < 3; ++ch)
            ASSERT_NEAR(Channel(p.At(x, y), 16 - 8 * ch), expected[static_cast<std::size_t>(ch)], 1.51)
                << "width " << width << " at " << x << "," << y << " channel " << ch;
        }
    }
  }
}

// Additive meshes show a seam wherever two triangles both draw a pixel on their
// shared edge, and a crack wherever neither does.
TEST(SoftPixelsTest, MeshesDrawEveryPixelInsideExactlyOnce) {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  const auto texel = Premultiply(white, 1, 1);
  const Color add{16, 16, 16, 255};

  struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    bool convex;
  };
  std::vector<Mesh> meshes;
  meshes.push_back(
      {"quad on half pixels",
       {V(3.5f, 2.5f, 0, 0, add), V(40.5f, 2.5f, 0, 0, add), V(40.5f, 30.5f, 0, 0, add), V(3.5f, 30.5f, 0, 0, add)},
       {0, 1, 2, 0, 2, 3},
       true});
  meshes.push_back(
      {"turned quad",
       {V(20.3f, 1.7f, 0, 0, add), V(47.1f, 20.2f, 0, 0, add), V(28.6f, 46.9f, 0, 0, add), V(1.9f, 28.4f, 0, 0, add)},
       {0, 1, 2, 2, 3, 0},
       true});
  Mesh fan{"fan", {V(25.f, 25.f, 0, 0, add)}, {}, true};
  for (int i = 0; i < 12; ++i) {
    const float t = static_cast<float>(i) * 6.2831853f / 12.f;
    fan.vertices.push_back(V(25.f + 21.7f * std::cos(t), 25.f + 21.7f * std::sin(t), 0, 0, add));
    fan.indices.insert(fan.indices.end(), {0, 1 + i, 1 + (i + 1) % 12});
  }
  meshes.push_back(fan);
  // A bent strip, as the flame's rig draws.
  Mesh strip{"bent strip", {}, {}, false};
  for (int i = 0; i <= 20; ++i) {
    const float y = 2.f + 2.2f * static_cast<float>(i), bend = 6.f * std::sin(static_cast<float>(i) * 0.3f);
    strip.vertices.push_back(V(10.f + bend, y, 0, 0, add));
    strip.vertices.push_back(V(30.f + bend * 1.3f, y + 0.37f, 0, 0, add));
    if (i > 0) {
      const int b = 2 * i;
      strip.indices.insert(strip.indices.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
    }
  }
  meshes.push_back(strip);

  for (const Mesh& m : meshes) {
    Pixels p(50, 50);
    DrawTriangles(p.All(), {texel.data(), 1, 1}, Blend::Add, m.vertices.data(), m.indices.data(),
                  static_cast<int>(m.indices.size()));
    int drawn = 0;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) {
        const int v = Channel(p.At(x, y), 8);
        ASSERT_TRUE(v == 0 || v == 16) << m.name << " at " << x << "," << y << ": " << v;
        drawn += v == 16;
        if (!m.convex) continue;
        // Inside the outline (the corners after the fan's centre), well clear
        // of its edges.
        const std::size_t first = m.name == "fan" ? 1 : 0;
        const std::size_t n = m.vertices.size() - first;
        bool inside = true, onEdge = false, orientationKnown = false, positive = true;
        for (std::size_t k = 0; k < n; ++k) {
          const Point a = m.vertices[first + k].position, b = m.vertices[first + (k + 1) % n].position;
          const float cross =
              (b.x - a.x) * (static_cast<float>(y) + 0.5f - a.y) - (b.y - a.y) * (static_cast<float>(x) + 0.5f - a.x);
          const float len = std::hypot(b.x - a.x, b.y - a.y);
          if (std::fabs(cross) / len < 0.01f) onEdge = true;
          if (!orientationKnown && cross != 0) {
            positive = cross > 0;
            orientationKnown = true;
          }
          if ((cross > 0) != positive) inside = false;
        }
        if (!onEdge) {
          EXPECT_EQ(v, inside ? 16 : 0) << m.name << " at " << x << "," << y;
        }
      }
    }
    EXPECT_GT(drawn, 300) << m.name;
  }
}

// A baked copy stands for the item only if the item, moved by whole pixels or
// clipped differently, covers and samples the same pixels.
TEST(SoftPixelsTest, MovedByWholePixelsOrClippedAMeshSamplesTheSameTexels) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 77,
                               static_cast<std::uint8_t>(255 - x * 5)});
  const auto texels = Premultiply(rgba.data(), 16, 16);
  const Image image{texels.data(), 16, 16};
  auto turned = [](float dx, float dy) {
    return std::vector<Vertex>{V(20.37f + dx, 3.11f + dy, 0, 0), V(55.8f + dx, 17.2f + dy, 1, 0),
                               V(41.6f + dx, 52.9f + dy, 1, 1), V(6.2f + dx, 38.7f + dy, 0, 1)};
  };
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  for (Blend blend : {Blend::None, Blend::Alpha, Blend::Add}) {
    Pixels here(128, 96), there(128, 96), clipped(128, 96);
    DrawTriangles(here.All(), image, blend, turned(0, 0).data(), indices, 6);
    DrawTriangles(there.All(), image, blend, turned(61, 37).data(), indices, 6);
    Target part = clipped.All();
    part.clip = {23, 9, 45, 40};
    DrawTriangles(part, image, blend, turned(0, 0).data(), indices, 6);
    for (int y = 0; y < 59; ++y) {
      for (int x = 0; x < 67; ++x) {
        ASSERT_EQ(here.At(x, y), there.At(x + 61, y + 37))
            << "blend " << static_cast<int>(blend) << " at " << x << "," << y;
        const bool inClip = x >= 23 && x < 45 && y >= 9 && y < 40;
        ASSERT_EQ(clipped.At(x, y), inClip ? here.At(x, y) : 0xFF000000u) << x << "," << y;
      }
    }
  }
}

// A repaint draws a mesh once per changed rectangle, each time clipped to it: thin strips that
// cut through every triangle, or just graze its corners, must add up to the whole drawing, and
// clear texels must leave what is below.
TEST(SoftPixelsTest, AMeshDrawnStripByStripMatchesItDrawnWhole) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool clear = (x + y) % 3 == 0;
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 30), 200, static_cast<std::uint8_t>(y * 30),
                               static_cast<std::uint8_t>(clear ? 0 : 90 + x * 20)});
    }
  const auto texels = Premultiply(rgba.data(), 8, 8);
  const Image image{texels.data(), 8, 8};
  // Small sparks scattered at fractions of a pixel, each its own quad.
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  for (int i = 0; i < 12; ++i) {
    const float x = 3.3f + static_cast<float>(i * 37 % 50), y = 2.7f + static_cast<float>(i * 23 % 40);
    const float s = 2.6f + static_cast<float>(i % 4) * 1.9f;
    const int b = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {V(x, y, 0, 0), V(x + s, y + 0.4f, 1, 0), V(x + s - 0.3f, y + s, 1, 1),
                                     V(x - 0.5f, y + s - 0.2f, 0, 1)});
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  const int count = static_cast<int>(indices.size());
  for (Blend blend : {Blend::None, Blend::Alpha, Blend::Add}) {
    Pixels whole(64, 56, 0xFF402010u);
    DrawTriangles(whole.All(), image, blend, vertices.data(), indices.data(), count);
    for (const bool across : {false, true}) {
      Pixels strips(64, 56, 0xFF402010u);
      for (int at = 0; at < 64; at += 3) {
        Target t = strips.All();
        t.clip = across ? PixelRect{at, 0, std::min(at + 3, 64), 56} : PixelRect{0, at, 64, std::min(at + 3, 56)};
        if (!t.clip.Empty()) DrawTriangles(t, image, blend, vertices.data(), indices.data(), count);
      }
      for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 64; ++x)
          ASSERT_EQ(strips.At(x, y), whole.At(x, y)) << "blend " << static_cast<int>(blend) << " at " << x << "," << y;
    }
  }
}

TEST(SoftPixelsTest, HalvingAveragesFourTexelsAndKeepsOddEdges) {
  // 3x3, premultiplied: a white texel, clear ones, and a half-alpha grey edge.
  const std::uint32_t w = 0xFFFFFFFFu, c = 0, g = 0x80404040u;
  const std::uint32_t texels[9] = {w, c, g, c, w, g, g, g, g};
  int width = 0, height = 0;
  const auto half = Halve({texels, 3, 3}, &width, &height);
  ASSERT_EQ(width, 2);
  ASSERT_EQ(height, 2);
  EXPECT_EQ(half[0], 0x80808080u);  // two white, two clear
  EXPECT_EQ(half[1], 0x80404040u);  // the grey column, doubled
  EXPECT_EQ(half[2], 0x80404040u);  // the grey row, doubled
  EXPECT_EQ(half[3], 0x80404040u);
  const std::uint32_t one = 0xFF102030u;
  const auto single = Halve({&one, 1, 1}, &width, &height);
  EXPECT_EQ(width * height, 1);
  EXPECT_EQ(single[0], one);
}

TEST(SoftPixelsTest, ATextureDrawnSmallIsHalvedToItsDrawnSize) {
  const std::uint32_t texel = 0xFFFFFFFFu;
  const Image image{&texel, 512, 256};  // only its size counts
  const struct {
    float side;  // pixels the texture's width is drawn across
    float turn;  // radians
    int halvings;
  } cases[] = {{512, 0, 0},    {1024, 0, 0}, {341, 0, 0}, {280, 0, 0},   {256, 0, 1},
               {256, 0.7f, 1}, {200, 0, 1},  {128, 0, 2}, {64, 0.3f, 3}, {0, 0, 0}};
  for (const auto& c : cases) {
    const float k = c.side / 512.f, cs = std::cos(c.turn), sn = std::sin(c.turn);
    auto at = [&](float x, float y, float u, float v) {
      return V(10 + k * (x * cs - y * sn), 10 + k * (x * sn + y * cs), u, v);
    };
    EXPECT_EQ(ReductionFor(image, at(0, 0, 0, 0), at(512, 0, 1, 0), at(512, 256, 1, 1)), c.halvings)
        << c.side << " pixels, turned " << c.turn;
  }
}

TEST(SoftPixelsTest, BadGeometryDrawsNothingOutsideTheClip) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::uint8_t white[4] = {255, 255, 255, 255};
  const auto texel = Premultiply(white, 1, 1);
  const std::vector<std::vector<Vertex>> triangles = {
      {V(nan, 5, 0, 0), V(20, 5, 1, 0), V(20, 20, 1, 1)},
      {V(-inf, -inf, 0, 0), V(inf, 5, 1, 0), V(5, inf, 1, 1)},
      {V(-1e30f, -1e30f, 0, 0), V(1e30f, -1e30f, 1, 0), V(0, 1e30f, 1, 1)},
      {V(5, 5, 0, 0), V(10, 10, 1, 0), V(15, 15, 1, 1)},  // no area
      {V(-50, -50, nan, inf), V(90, -50, -1e30f, 0), V(20, 90, 1e30f, nan)},
  };
  for (const auto& tri : triangles) {
    Pixels p(40, 40, kSentinel);
    Target t = p.All();
    t.clip = {10, 10, 30, 30};
    const int indices[3] = {0, 1, 2};
    for (Blend blend : {Blend::None, Blend::Alpha, Blend::Add})
      DrawTriangles(t, {texel.data(), 1, 1}, blend, tri.data(), indices, 3);
    DrawTriangles(t, {texel.data(), 1, 1}, Blend::Alpha, tri.data(), indices,
                  2);  // not a whole triangle
    Fill(t, {-1000000, -5, 1000000, 12}, {255, 0, 0, 255}, Blend::Alpha);
    Blit(t, {texel.data(), 1, 1}, 35, 35, {255, 255, 255, 255}, Blend::None);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        if (x < 10 || x >= 30 || y < 10 || y >= 30) {
          ASSERT_EQ(p.At(x, y), kSentinel) << x << "," << y;
        }
      }
  }
}

// A texture drawn a little larger than its texels (the flame stretched by its flicker) or turned
// (the flint wheel) steps smoothly: nearest texels would repeat a row every so often, a seam
// across a gradient. Drawn one texel to a pixel it is copied exactly, as sharp as the art.
TEST(SoftPixelsTest, AStretchedOrTurnedTextureIsFilteredAndAnUnscaledOneCopiedExactly) {
  constexpr int kSide = 32;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(40 + 4 * y), static_cast<std::uint8_t>(40 + 4 * x), 90, 255});
  const auto texels = Premultiply(rgba.data(), kSide, kSide);
  const Image image{texels.data(), kSide, kSide};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  struct Case {
    const char* name;
    float sx, sy, turn;  // scale each way, then a turn in radians
  };
  for (const Case& c : {Case{"stretched 7 % down", 1.f, 1.07f, 0.f}, Case{"stretched half across", 1.5f, 1.f, 0.f},
                        Case{"turned 20 degrees", 1.f, 1.f, 0.349f}, Case{"turned and shrunk", 0.8f, 0.8f, 1.1f}}) {
    const float s = static_cast<float>(kSide);
    const std::array<Vertex, 4> quad = PlacedQuad({40.3f, 40.6f}, s, s, {.sx = c.sx, .sy = c.sy, .turn = c.turn});
    // Additive light is filtered down its rows only, where a repeated row would show.
    const bool down = c.sy != 1.f && c.turn == 0.f;
    for (const Blend blend : {Blend::None, Blend::Add}) {
      if (blend == Blend::Add && !down) continue;
      Pixels out(80, 80);
      DrawTriangles(out.All(), image, blend, quad.data(), indices, 6);
      // Along the texture's rows and columns near the middle, each pixel's step from its
      // neighbour: a repeated or skipped texel makes a step of 0 beside one of twice the rest.
      int lo = 1000, hi = -1000;
      for (int k = -8; k < 8; ++k) {
        const int x = 40 + k, y = 40;
        if (c.turn == 0.f) {
          const int channel = c.sy != 1.f ? 16 : 8;  // red follows y, green x
          const int step = c.sy != 1.f ? Channel(out.At(y, x + 1), channel) - Channel(out.At(y, x), channel)
                                       : Channel(out.At(x + 1, y), channel) - Channel(out.At(x, y), channel);
          lo = std::min(lo, step);
          hi = std::max(hi, step);
        } else {
          // Turned, green climbs along a row by 4 * cos(turn) / scale a pixel.
          const int step = Channel(out.At(x + 1, y), 8) - Channel(out.At(x, y), 8);
          lo = std::min(lo, step);
          hi = std::max(hi, step);
        }
      }
      EXPECT_LE(hi - lo, 1) << c.name << ", blend " << static_cast<int>(blend) << ": steps from " << lo << " to " << hi;
      EXPECT_GT(hi, 0) << c.name;
    }
  }
  // Unscaled, on whole and on half pixels: the texels themselves.
  for (const float offset : {0.f, 0.5f, 0.25f}) {
    const float x0 = 10 + offset, y0 = 7 + offset;
    const Vertex quad[4] = {V(x0, y0, 0, 0), V(x0 + kSide, y0, 1, 0), V(x0 + kSide, y0 + kSide, 1, 1),
                            V(x0, y0 + kSide, 0, 1)};
    Pixels out(64, 64);
    DrawTriangles(out.All(), image, Blend::None, quad, indices, 6);
    for (int y = 0; y < kSide - 1; ++y)
      for (int x = 0; x < kSide - 1; ++x) {
        const int px = static_cast<int>(std::ceil(x0 - 0.5f)) + x, py = static_cast<int>(std::ceil(y0 - 0.5f)) + y;
        ASSERT_EQ(out.At(px, py), texels[static_cast<std::size_t>(y * kSide + x)])
            << "offset " << offset << " at " << x << "," << y;
      }
  }
}

// Pixels that could only sample clear texels are skipped when the image knows its rows' spans of
// texels that are not clear: a flame's teardrop, a glow's disc. The skipping must never drop a
// pixel a texel reaches, whichever way the texture is scaled, turned, tinted, clipped or sampled
// past its sides, so each drawing is compared with the same one knowing nothing of the spans.
TEST(SoftPixelsTest, SkippingClearTexelsChangesNoPixel) {
  // A block with clear margins and straight sides, a clear row and a clear hole, one row
  // reaching the left side and one the right.
  constexpr int kW = 48, kH = 20;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool block = x >= 9 && x <= 40 && y >= 2 && y <= 16 && y != 6 && !(x == 26 && y == 11);
      const bool inside = block || (y == 18 && x < 3) || (y == 3 && x >= 44);
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(30 + 4 * x), static_cast<std::uint8_t>(20 + 11 * y), 140,
                               static_cast<std::uint8_t>(inside ? 60 + 8 * y : 0)});
    }
  const auto texels = Premultiply(rgba.data(), kW, kH);
  const std::vector<RowSpan> spans = RowSpans({texels.data(), kW, kH});
  EXPECT_EQ(spans[6].first, spans[6].end) << "the clear row";
  EXPECT_EQ(spans[18].first, 0);
  EXPECT_EQ(spans[3].end, kW);
  const Image plain{texels.data(), kW, kH};
  const Image known{texels.data(), kW, kH, spans.data()};
  struct Case {
    const char* name;
    float sx, sy, turn;  // scale each way, then a turn in radians
    float u0, u1;        // the quad's texture coordinates across and down
    Color a, b;          // top and bottom corners' colours
  };
  const Color white{255, 255, 255, 255}, amber{255, 180, 60, 200};
  const Case cases[] = {
      {"unscaled", 1.f, 1.f, 0.f, 0.f, 1.f, white, white},
      {"stretched down", 1.f, 1.6f, 0.f, 0.f, 1.f, white, white},
      {"scaled up, tinted", 2.f, 2.1f, 0.f, 0.f, 1.f, amber, amber},
      {"shrunk", 0.6f, 0.7f, 0.f, 0.f, 1.f, white, white},
      {"turned", 1.4f, 1.9f, 0.5f, 0.f, 1.f, white, white},
      {"turned on its side, shaded", 1.5f, 1.5f, 1.57f, 0.f, 1.f, white, amber},
      {"upside down", 1.2f, 1.3f, 3.1f, 0.f, 1.f, amber, white},
      {"sampled past its sides", 2.f, 2.f, 0.2f, -0.4f, 1.5f, white, white},
      {"lying flat: many texel rows a pixel row", 6.f, 0.1f, 1.2f, 0.f, 1.f, white, white},
      {"near its size across, leaning a little", 1.03f, 1.4f, 0.03f, 0.f, 1.f, white, white},
      {"mirrored both ways", 1.1f, 1.3f, 0.f, 1.f, 0.f, amber, amber},
  };
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  for (const Case& c : cases) {
    const std::array<Vertex, 4> quad = PlacedQuad({80.3f, 65.6f}, kW, kH, {c.sx, c.sy, c.turn, c.u0, c.u1, c.a, c.b});
    for (const Blend blend : {Blend::Alpha, Blend::Add})
      for (const PixelRect clip : {PixelRect{0, 0, 160, 130}, PixelRect{57, 41, 96, 80}}) {
        Pixels expected(160, 130, 0xFF203040u), skipped(160, 130, 0xFF203040u);
        Target e = expected.All(), s = skipped.All();
        e.clip = s.clip = clip;
        DrawTriangles(e, plain, blend, quad.data(), indices, 6);
        DrawTriangles(s, known, blend, quad.data(), indices, 6);
        ASSERT_NE(expected.px, Pixels(160, 130, 0xFF203040u).px) << c.name << ": drew nothing";
        for (int y = 0; y < 130; ++y)
          for (int x = 0; x < 160; ++x)
            ASSERT_EQ(skipped.At(x, y), expected.At(x, y))
                << c.name << ", blend " << static_cast<int>(blend) << " at " << x << "," << y;
      }
  }
  // An unscaled copy skips the clear ends of its rows alike.
  for (const Blend blend : {Blend::Alpha, Blend::Add}) {
    Pixels expected(64, 30, 0xFF203040u), skipped(64, 30, 0xFF203040u);
    Blit(expected.All(), plain, 9, 5, amber, blend);
    Blit(skipped.All(), known, 9, 5, amber, blend);
    EXPECT_EQ(skipped.px, expected.px) << "blend " << static_cast<int>(blend);
  }
}

// Two triangles that share an edge (a strip's quad, a sprite's two halves) are drawn as one,
// each row split where they meet; the pixels must be exactly those of drawing them one by one,
// which a clear triangle between them (sharing no edge with either) forces: bent and leaning
// strips, turned sprites, a quad folded over itself, one whose shared edge lies along a row, and
// a dart whose rows cross both halves without meeting, with every blend and tint, clipped or not,
// four and eight pixels a step.
TEST(SoftPixelsTest, TrianglesSharingAnEdgeDrawWhatTheyDrawOneByOne) {
  struct Restore {
    ~Restore() { UseWideLanes(true); }
  } restore;
  constexpr int kW = 31, kH = 47;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int dx = x - kW / 2;
      const bool inside = dx * dx * kH < (y + 3) * 40;  // a teardrop, clear around it
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(200 + x), static_cast<std::uint8_t>(60 + 3 * y),
                               static_cast<std::uint8_t>(7 * x), static_cast<std::uint8_t>(inside ? 90 + 3 * y : 0)});
    }
  const auto texels = Premultiply(rgba.data(), kW, kH);
  const std::vector<RowSpan> spans = RowSpans({texels.data(), kW, kH});
  const Image image{texels.data(), kW, kH, spans.data()};

  struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<int> indices;  // in pairs that share an edge
  };
  // A strip along a quadratic from (x, 90) up to (x + lean, 10), `segments` quads, as the
  // flame's rig lays them: each rib across the curve's normal.
  auto strip = [](std::string name, float x, float lean, float width, int segments, Color c) {
    Mesh m{std::move(name), {}, {}};
    for (int i = 0; i <= segments; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(segments);
      const Point p{x + lean * t * t, 90.f - 80.f * t};
      const float tx = 2 * lean * t, ty = -80.f, len = std::sqrt(tx * tx + ty * ty);
      const Point n{-ty / len * width / 2, tx / len * width / 2};
      m.vertices.push_back(V(p.x - n.x, p.y - n.y, 0, 1 - t, c));
      m.vertices.push_back(V(p.x + n.x, p.y + n.y, 1, 1 - t, c));
    }
    for (int i = 0; i + 3 < static_cast<int>(m.vertices.size()); i += 2)
      m.indices.insert(m.indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
    return m;
  };
  const Color white{255, 255, 255, 255}, amber{255, 180, 60, 200}, blue{40, 90, 255, 120};
  std::vector<Mesh> meshes;
  for (const Color c : {white, amber}) {
    meshes.push_back(strip("upright strip", 60.3f, 0.f, 30.f, 12, c));
    meshes.push_back(strip("leaning strip", 40.6f, 45.f, 28.f, 20, c));
    meshes.push_back(strip("bent hard", 30.2f, 90.f, 22.f, 7, c));
    for (const float turn : {0.f, 0.4f, 1.9f}) {
      const std::array<Vertex, 4> q = PlacedQuad({62.4f, 48.7f}, kW, kH, {1.3f, 1.1f, turn, 0.f, 1.f, c, c});
      meshes.push_back({"sprite turned " + std::to_string(turn), {q.begin(), q.end()}, {0, 1, 2, 0, 2, 3}});
    }
    meshes.push_back({"folded over itself",
                      {V(20, 20, 0, 0, c), V(70, 25, 1, 0, c), V(60, 80, 1, 1, c), V(45, 40, 0, 1, c)},
                      {0, 1, 2, 0, 2, 3}});
    meshes.push_back({"shared edge along a row",
                      {V(10, 50, 0, 0, c), V(60, 20, 1, 0, c), V(110, 50, 1, 1, c), V(60, 85, 0, 1, c)},
                      {0, 1, 2, 0, 2, 3}});
    meshes.push_back({"a dart",
                      {V(60, 30, 0, 0, c), V(100, 5, 1, 0, c), V(60, 90, 1, 1, c), V(15, 5, 0, 1, c)},
                      {0, 1, 2, 0, 2, 3}});
  }
  meshes.push_back(strip("shaded strip", 50.5f, 20.f, 26.f, 9, white));
  for (std::size_t i = 0; i < meshes.back().vertices.size(); ++i)
    if (i % 4 < 2) meshes.back().vertices[i].color = blue;

  for (const Mesh& m : meshes) {
    // The same triangles, a clear one between each two.
    std::vector<int> apart;
    for (std::size_t k = 0; k < m.indices.size(); k += 3) {
      if (k > 0) apart.insert(apart.end(), {m.indices[0], m.indices[0], m.indices[0]});
      apart.insert(apart.end(), m.indices.begin() + static_cast<std::ptrdiff_t>(k),
                   m.indices.begin() + static_cast<std::ptrdiff_t>(k + 3));
    }
    for (const Blend blend : {Blend::None, Blend::Alpha, Blend::Add})
      for (const PixelRect clip : {PixelRect{0, 0, 130, 100}, PixelRect{37, 23, 83, 71}})
        for (const bool wide : {false, true}) {
          UseWideLanes(wide);
          Pixels paired(130, 100, 0xFF304050u), oneByOne(130, 100, 0xFF304050u);
          Target p = paired.All(), o = oneByOne.All();
          p.clip = o.clip = clip;
          DrawTriangles(p, image, blend, m.vertices.data(), m.indices.data(), static_cast<int>(m.indices.size()));
          DrawTriangles(o, image, blend, m.vertices.data(), apart.data(), static_cast<int>(apart.size()));
          ASSERT_NE(oneByOne.px, Pixels(130, 100, 0xFF304050u).px) << m.name << ": drew nothing";
          for (std::size_t i = 0; i < paired.px.size(); ++i)
            ASSERT_EQ(paired.px[i], oneByOne.px[i]) << m.name << ", blend " << static_cast<int>(blend) << ", "
                                                    << (wide ? 8 : 4) << " a step, at " << i % 130 << "," << i / 130;
        }
  }
}

// Eight pixels a step (where this CPU can) must draw exactly what four a step do, whichever
// way a row's steps fall: textures drawn near their size, stretched, turned and sampled past
// their sides, with every blend, tint and filter, clipped anywhere, and copies of every length.
TEST(SoftPixelsTest, EightPixelStepsDrawWhatFourPixelStepsDo) {
  if (!UseWideLanes(true)) GTEST_SKIP() << "this CPU has no eight-pixel steps";
  struct Restore {
    ~Restore() { UseWideLanes(true); }
  } restore;
  // Noise with clear patches, so steps of clear texels are skipped too.
  constexpr int kW = 37, kH = 29;
  std::vector<std::uint8_t> rgba;
  std::uint32_t seed = 7;
  for (int i = 0; i < kW * kH; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const bool clear = (i % kW) < 5 || (i / kW) % 9 == 4;
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                             static_cast<std::uint8_t>(seed >> 8), static_cast<std::uint8_t>(clear ? 0 : seed)});
  }
  const auto texels = Premultiply(rgba.data(), kW, kH);
  const std::vector<RowSpan> spans = RowSpans({texels.data(), kW, kH});
  const Image image{texels.data(), kW, kH, spans.data()};
  struct Case {
    const char* name;
    float sx, sy, turn, u0, u1;
  };
  const Case cases[] = {
      {"at its size on a half pixel", 1.f, 1.f, 0.f, 0.f, 1.f},
      {"a little larger", 1.06f, 1.1f, 0.f, 0.f, 1.f},
      {"shrunk by a half", 0.67f, 0.67f, 0.f, 0.f, 1.f},
      {"leaning a little", 1.f, 1.2f, 0.12f, 0.f, 1.f},
      {"turned", 1.5f, 1.3f, 0.9f, 0.f, 1.f},
      {"mirrored", -1.f, 1.f, 0.f, 0.f, 1.f},
      {"sampled past its sides", 2.2f, 2.f, 0.3f, -0.4f, 1.5f},
      {"shrunk to a third", 0.34f, 0.4f, 0.f, 0.f, 1.f},
  };
  const Color white{255, 255, 255, 255}, amber{255, 180, 60, 200}, blue{40, 90, 255, 120};
  const std::pair<Color, Color> tints[] = {{white, white}, {amber, amber}, {white, blue}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  for (const Case& c : cases)
    for (const auto& [top, bottom] : tints)
      for (const Blend blend : {Blend::None, Blend::Alpha, Blend::Add})
        for (const PixelRect clip : {PixelRect{0, 0, 120, 100}, PixelRect{33, 21, 71, 64}}) {
          const std::array<Vertex, 4> quad =
              PlacedQuad({60.5f, 50.25f}, kW, kH, {c.sx, c.sy, c.turn, c.u0, c.u1, top, bottom});
          std::vector<std::uint32_t> drawn[2];
          for (const bool wide : {false, true}) {
            UseWideLanes(wide);
            Pixels out(120, 100, 0xFF304050u);
            Target t = out.All();
            t.clip = clip;
            DrawTriangles(t, image, blend, quad.data(), indices, 6);
            drawn[wide] = out.px;
          }
          ASSERT_NE(drawn[0], Pixels(120, 100, 0xFF304050u).px) << c.name << ": drew nothing";
          for (std::size_t i = 0; i < drawn[0].size(); ++i)
            ASSERT_EQ(drawn[1][i], drawn[0][i]) << c.name << ", blend " << static_cast<int>(blend) << ", tint "
                                                << static_cast<int>(bottom.b) << " at " << i % 120 << "," << i / 120;
        }
  for (const Blend blend : {Blend::None, Blend::Alpha, Blend::Add})
    for (const Color tint : {white, amber})
      for (int width = 1; width <= kW; width += 3) {
        std::vector<std::uint32_t> drawn[2];
        for (const bool wide : {false, true}) {
          UseWideLanes(wide);
          Pixels out(64, 40, 0xFF304050u);
          Target t = out.All();
          t.clip = {0, 0, 9 + width, 40};
          Blit(t, image, 9, 5, tint, blend);
          Fill(t, {2, 36, 2 + width, 39}, amber, blend);
          drawn[wide] = out.px;
        }
        EXPECT_EQ(drawn[1], drawn[0]) << "blend " << static_cast<int>(blend) << ", " << width << " wide";
      }
}

}  // namespace
}  // namespace soft

// Rasters premultiplied ahead (the sprite cache) must draw exactly as those premultiplied here.
TEST(TexturePremultiply, MatchesTheCompositorsOwnForEveryColourAndAlpha) {
  engine::Texture t;
  t.width = 256;
  t.height = 256;
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 256; ++c)
      t.rgba.insert(t.rgba.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(255 - c),
                                   static_cast<std::uint8_t>(c / 2), static_cast<std::uint8_t>(a)});
  const std::vector<std::uint32_t> expected = soft::Premultiply(t.rgba.data(), 256, 256);
  t.Premultiply();
  EXPECT_TRUE(t.rgba.empty());
  EXPECT_TRUE(t.premultiplied == expected);
  // Read back straight: alpha exact, colour as near as the premultiplied texel keeps it.
  const auto opaque = t.Pixel(200, 255);
  ASSERT_TRUE(opaque);
  EXPECT_FLOAT_EQ(opaque->r, 200 / 255.f);
  EXPECT_FLOAT_EQ(opaque->a, 1.f);
  const auto faint = t.Pixel(200, 3);
  ASSERT_TRUE(faint);
  EXPECT_FLOAT_EQ(faint->a, 3 / 255.f);
  EXPECT_EQ(t.Pixel(200, 0)->r, 0.f);  // transparent: no colour left
}
