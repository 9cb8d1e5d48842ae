// The sprite bakery: a shape drawn in two frames is baked once and served as a copy, wherever
// an item of that shape stands.
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace soft
