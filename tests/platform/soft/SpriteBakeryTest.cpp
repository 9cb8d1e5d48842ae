// The sprite bakery: a shape drawn in two frames is baked once and served as a copy, wherever
// an item of that shape stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/soft/SpriteBakery.h"

namespace soft {
namespace {

// A 4x4 opaque picture drawn whole onto a 4x4 quad whose top-left corner is at (x, y).
struct Quad {
  std::vector<Vertex> vertices;
  int indices[6] = {0, 1, 2, 0, 2, 3};
  Quad(float x, float y) {
    const Color white{255, 255, 255, 255};
    vertices = {{{x, y}, white, {0, 0}},
                {{x + 4, y}, white, {1, 0}},
                {{x + 4, y + 4}, white, {1, 1}},
                {{x, y + 4}, white, {0, 1}}};
  }
};

int OpaqueTexels(const SpriteBakery::Sprite& s) {
  int n = 0;
  for (int i = 0; i < s.image.width * s.image.height; ++i) n += s.image.pixels[i] >> 24 == 255;
  return n;
}

TEST(SpriteBakeryTest, AShapeFirstSeenElsewhereIsBakedFromTheItemThatBakesIt) {
  const std::vector<std::uint32_t> texels(16, 0xFF336699u);
  const Image picture{texels.data(), 4, 4};
  SpriteBakery bakery;
  const Quad first(10, 10), second(100, 50);  // two items of one shape
  EXPECT_EQ(bakery.Find(picture, 1, first.vertices, first.indices, 6), nullptr) << "new: drawn directly";
  EXPECT_EQ(bakery.Find(picture, 1, second.vertices, second.indices, 6), nullptr) << "seen this frame only";
  bakery.EndFrame();
  // Next frame only the second is drawn again (a repaint around it alone).
  const SpriteBakery::Sprite* baked = bakery.Find(picture, 1, second.vertices, second.indices, 6);
  ASSERT_NE(baked, nullptr);
  EXPECT_EQ(baked->x, 100);
  EXPECT_EQ(baked->y, 50);
  EXPECT_EQ(OpaqueTexels(*baked), 16) << "the copy holds the picture, not nothing";
  const SpriteBakery::Sprite* again = bakery.Find(picture, 1, first.vertices, first.indices, 6);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->x, 10);
  EXPECT_EQ(OpaqueTexels(*again), 16) << "the same copy serves the first";
}

// A baked copy is served only to the shape it was baked from: within the same bounds, a
// picture sampled another way (here mirrored) is new, and once steady it is baked from its own
// vertices, not served the first copy.
TEST(SpriteBakeryTest, AChangedShapeWithinTheSameBoundsIsNeverServedTheOldCopy) {
  std::vector<std::uint32_t> texels(16, 0xFF000000u);
  for (int y = 0; y < 4; ++y) texels[static_cast<std::size_t>(y) * 4] = 0xFFFFFFFFu;  // a white left column
  const Image picture{texels.data(), 4, 4};
  auto leftColumn = [](const SpriteBakery::Sprite& s) { return s.image.pixels[0]; };
  SpriteBakery bakery;
  Quad plain(10, 10), mirrored(10, 10);
  for (Vertex& v : mirrored.vertices) v.uv.x = 1 - v.uv.x;
  bakery.Find(picture, 1, plain.vertices, plain.indices, 6);
  bakery.EndFrame();
  const SpriteBakery::Sprite* baked = bakery.Find(picture, 1, plain.vertices, plain.indices, 6);
  ASSERT_NE(baked, nullptr);
  EXPECT_EQ(leftColumn(*baked), 0xFFFFFFFFu);
  bakery.EndFrame();
  EXPECT_EQ(bakery.Find(picture, 1, mirrored.vertices, mirrored.indices, 6), nullptr) << "new: drawn directly";
  bakery.EndFrame();
  const SpriteBakery::Sprite* flipped = bakery.Find(picture, 1, mirrored.vertices, mirrored.indices, 6);
  ASSERT_NE(flipped, nullptr);
  EXPECT_EQ(leftColumn(*flipped), 0xFF000000u) << "baked from the mirrored vertices";
  EXPECT_EQ(flipped->image.pixels[3], 0xFFFFFFFFu);
  const SpriteBakery::Sprite* again = bakery.Find(picture, 1, plain.vertices, plain.indices, 6);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(leftColumn(*again), 0xFFFFFFFFu) << "the first copy is still its own shape's";
}

// A steady tint is applied once, to a copy of the baked sprite; blending that copy untinted
// must give exactly the pixels the tinted draw gives, and a changed tint must not be served the
// old copy.
TEST(SpriteBakeryTest, ASteadyTintIsBakedIntoACopyThatBlendsAsTheTintedDrawDoes) {
  std::vector<std::uint32_t> texels;
  for (std::uint32_t i = 0; i < 16; ++i) {
    const std::uint32_t a = i == 5 ? 0 : 40 + i * 13;  // premultiplied: no channel above alpha
    texels.push_back(a << 24 | (a * 7 / 8) << 16 | (a / 2) << 8 | (a / 5));
  }
  const Image picture{texels.data(), 4, 4};
  SpriteBakery bakery;
  const Quad quad(3, 2);
  const Color glow{255, 170, 90, 153}, brighter{255, 170, 90, 200};
  auto frame = [&](Color tint) {
    const SpriteBakery::Sprite* s = bakery.Find(picture, 1, quad.vertices, quad.indices, 6);
    const Image* tinted = s ? bakery.Tinted(*s, tint) : nullptr;
    bakery.EndFrame();
    return std::pair{s, tinted};
  };
  frame(glow);  // new: drawn directly
  EXPECT_EQ(frame(glow).second, nullptr) << "baked now, its tint first seen";
  const auto [sprite, tinted] = frame(glow);
  ASSERT_NE(tinted, nullptr) << "the same tint a second frame running";
  for (const Blend blend : {Blend::Alpha, Blend::Add}) {
    std::vector<std::uint32_t> direct(64, 0xFF405060u), copied(64, 0xFF405060u);
    Blit({direct.data(), 8, {0, 0, 8, 8}}, sprite->image, 3, 2, glow, blend);
    Blit({copied.data(), 8, {0, 0, 8, 8}}, *tinted, 3, 2, {255, 255, 255, 255}, blend);
    EXPECT_EQ(copied, direct) << "blend " << static_cast<int>(blend);
  }
  EXPECT_EQ(frame(brighter).second, nullptr) << "a new tint is applied as drawn";
  EXPECT_EQ(frame(glow).second, tinted) << "the old tint back at once: its copy is still there";
}

}  // namespace
}  // namespace soft
