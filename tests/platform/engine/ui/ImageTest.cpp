// Image geometry in the draw list: simple, turned, nine-slice and filled, plus group alpha and
// canvas sorting order.
#include <gtest/gtest.h>

#include <cmath>

#include "common/CaseName.h"
#include "common/UiFixture.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

class ImageTest : public UiFixture {
 protected:
  // A 100 x 50 texture with a sprite over its right half (50 x 50 at x 50).
  std::shared_ptr<Sprite> HalfSprite() {
    auto s = Sprite::FromTexture(Texture::Solid(100, 50, Color::White(), "tex"));
    // The rectangle is in pixels: x 50 to 100 of a 100 wide texture gives u 0.5 to 1, and the full
    // height gives v 0 to 1. Each call builds a new sprite, so a test can set borders without
    // affecting another.
    s->rect = {50, 0, 50, 50};
    return s;
  }
};

// Sums half the absolute cross product of each triangle, so winding does not matter: (0,0),
// (10,0), (0,5) gives 25. Overlapping triangles count twice, so an area equal to the rect's does
// not by itself show that the mesh covers it; some tests check the bounds as well.
float MeshArea(const DrawList& l) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < l.indices.size(); i += 3) {
    const Vec2 a = l.vertices[l.indices[i]].position, b = l.vertices[l.indices[i + 1]].position,
               c = l.vertices[l.indices[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

Rect Bounds(const DrawList& l) {
  // The start values lie far outside the canvas, so the first vertex replaces both. For an empty
  // list they remain and the size comes out negative, so callers need at least one vertex.
  Vec2 lo(1e9f), hi(-1e9f);
  for (const Vertex& v : l.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The two checks do not stop the test, so a wrong x does not hide a wrong y. The tolerance of
// 0.001 serves for positions and uvs alike.
void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
  EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

TEST_F(ImageTest, SimpleImageIsOneQuadInCanvasUnitsWithTheSpritesUvs) {
  // Objects are placed with y up on a 1920 high canvas, while the draw list has y down. The centre
  // at 1820 becomes 100, and half the height of 60 gives y 70 to 130.
  Image& img = AddImage("img", {200, 1820}, {100, 60});  // 100 below the top edge
  img.sprite = HalfSprite();
  img.color = Color::Hex(0xff0000, 0.5f);
  const DrawList l = Draw();
  ASSERT_EQ(l.items.size(), 1u);
  EXPECT_EQ(l.items[0].texture, img.sprite->texture);
  EXPECT_EQ(l.items[0].source, &img.Owner());
  ASSERT_EQ(l.vertices.size(), 4u);
  // Canvas is y down: the top-left corner comes first.
  ExpectNear(l.vertices[0].position, {150, 70});
  ExpectNear(l.vertices[2].position, {250, 130});
  ExpectNear(l.vertices[0].uv, {0.5f, 0});
  ExpectNear(l.vertices[2].uv, {1, 1});
  EXPECT_EQ(l.vertices[0].color, img.color);
}

TEST_F(ImageTest, PlainColourRectHasNoTexture) {
  AddImage("img", {540, 960}, {10, 10});
  const DrawList l = Draw();
  ASSERT_EQ(l.items.size(), 1u);
  EXPECT_EQ(l.items[0].texture, nullptr);
}

TEST_F(ImageTest, TurnedObjectDrawsTurned) {
  Image& img = AddImage("lid", {540, 960}, {100, 20});
  // A quarter turn swaps the sides, so 100 x 20 must draw 20 wide and 100 high.
  img.GetTransform().SetLocalEulerAngles({0, 0, 90});
  const Rect b = Bounds(Draw());
  EXPECT_NEAR(b.w, 20, 1e-3);
  EXPECT_NEAR(b.h, 100, 1e-3);
}

TEST_F(ImageTest, PreserveAspectCentresTheSpriteShape) {
  Image& img = AddImage("img", {540, 960}, {200, 100});
  img.sprite = HalfSprite();  // square
  // The largest square in 200 x 100 is 100 x 100; centred on 540 it starts at x 490.
  img.preserveAspect = true;
  const Rect b = Bounds(Draw());
  EXPECT_FLOAT_EQ(b.w, 100);
  EXPECT_FLOAT_EQ(b.x, 490);
}

TEST_F(ImageTest, SlicedKeepsBordersAtSpriteSizeAndStretchesTheMiddle) {
  Image& img = AddImage("panel", {540, 960}, {200, 100});
  auto s = HalfSprite();
  // In uv terms the left border is 10 of 100 texture pixels, u 0.5 to 0.6, and the bottom one is 5
  // of 50, v 0.9 to 1. The rect spans x 440 to 640 and y 910 to 1010, which puts the bottom-left
  // cell at 440 to 450 and 1005 to 1010.
  s->border = {10, 5, 20, 15};  // left, bottom, right, top
  img.sprite = s;
  img.type = Image::Type::Sliced;
  const DrawList l = Draw();
  ASSERT_EQ(l.vertices.size(), 36u);  // nine quads
  EXPECT_NEAR(MeshArea(l), 200 * 100, 1e-2);
  // The bottom-left cell is 10 x 5, showing the sprite's bottom-left 10 x 5 pixels.
  ExpectNear(l.vertices[0].position, {440, 1005});
  ExpectNear(l.vertices[2].position, {450, 1010});
  ExpectNear(l.vertices[0].uv, {0.5f, 0.9f});
  ExpectNear(l.vertices[2].uv, {0.6f, 1});
}

TEST_F(ImageTest, SlicedRectSmallerThanItsBordersShrinksThemInProportion) {
  Image& img = AddImage("tiny", {540, 960}, {15, 100});
  auto s = HalfSprite();
  // The borders are scaled by 15 / 30 = 0.5, so 20 becomes 10 and 10 becomes 5. The top and bottom
  // borders are zero, so those rows vanish too, leaving two quads with 8 vertices.
  s->border = {20, 0, 10, 0};  // 30 of border across a 15 wide rect
  img.sprite = s;
  img.type = Image::Type::Sliced;
  const DrawList l = Draw();
  // Middle column collapses; the two sides take 10 and 5, covering the rect exactly.
  ASSERT_EQ(l.vertices.size(), 8u);
  EXPECT_NEAR(MeshArea(l), 15 * 100, 1e-2);
  // The rect starts at 532.5 and the left border is now 10 wide, so the two sides meet at 542.5.
  ExpectNear(l.vertices[2].position, {542.5f, 1010});
  const Rect b = Bounds(l);
  EXPECT_FLOAT_EQ(b.x, 532.5f);
  EXPECT_FLOAT_EQ(b.w, 15);
}

// One fill setting with its expected result. What `origin` means depends on `method`: an edge for
// the linear fills, the starting side for the radial one. `areaFraction` is kept apart from
// `amount` because the two differ when the amount is out of range or not a number.
struct FillCase {
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float areaFraction;
  Rect bounds;  // canvas units, y down; image covers 440..640 x 860..1060 (200 x 200)
};

class FillTest : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FilledImageCoversItsShareOfTheRect) {
  const FillCase& c = GetParam();
  Image& img = AddImage("fill", {540, 960}, {200, 200});
  img.type = Image::Type::Filled;
  img.fillMethod = c.method;
  img.fillOrigin = c.origin;
  img.fillClockwise = c.clockwise;
  img.fillAmount = c.amount;
  const DrawList l = Draw();
  EXPECT_NEAR(MeshArea(l), c.areaFraction * 200 * 200, 0.5f);
  // An empty fill must add no draw item at all. The early return also keeps `Bounds` away from a
  // list without vertices.
  if (c.areaFraction == 0) {
    EXPECT_TRUE(l.items.empty());
    return;
  }
  const Rect b = Bounds(l);
  EXPECT_NEAR(b.x, c.bounds.x, 1e-2);
  EXPECT_NEAR(b.y, c.bounds.y, 1e-2);
  EXPECT_NEAR(b.w, c.bounds.w, 1e-2);
  EXPECT_NEAR(b.h, c.bounds.h, 1e-2);
}

// The tables are indexed by the enum values, so their order must match: horizontal before
// vertical, and the radial origins as bottom, right, top, left. Reordering the enums would
// mislabel cases or read past a table. An amount of 0.5 is named as 50 percent, and the suffix is
// dropped for a NaN amount.
std::string FillCaseName(const ::testing::TestParamInfo<FillCase>& p) {
  const FillCase& c = p.param;
  static const char* const kLinear[][2] = {{"HorizontalLeft", "HorizontalRight"}, {"VerticalBottom", "VerticalTop"}};
  static const char* const kRadial[] = {"Radial360Bottom", "Radial360Right", "Radial360Top", "Radial360Left"};
  std::string name = c.method == Image::FillMethod::Radial360 ? kRadial[c.origin]
                                                              : kLinear[static_cast<int>(c.method)][c.origin];
  name += "_" + casename::Number(c.amount * 100.0) + (std::isnan(c.amount) ? "" : "Percent");
  if (!c.clockwise) name += "_Anticlockwise";
  return name;
}

using M = Image::FillMethod;
// Radial bounds follow the sweep about the centre (540, 960). A clockwise quarter from the top
// fills the top-right quadrant, and the anticlockwise one the top-left. An eighth from the right
// is the triangle (540, 960), (640, 960), (640, 1060): its bounds are 100 x 100 but its area is
// 5000, an eighth of 40000. The last two cases show an amount of 7 treated as full and NaN as
// empty.
INSTANTIATE_TEST_SUITE_P(
    Amounts, FillTest,
    ::testing::Values(FillCase{M::Horizontal, Image::Left, true, 0, 0, {}},
                      FillCase{M::Horizontal, Image::Left, true, 0.5f, 0.5f, {440, 860, 100, 200}},
                      FillCase{M::Horizontal, Image::Right, true, 0.5f, 0.5f, {540, 860, 100, 200}},
                      FillCase{M::Horizontal, Image::Left, true, 1, 1, {440, 860, 200, 200}},
                      FillCase{M::Vertical, Image::Bottom, true, 0.5f, 0.5f, {440, 960, 200, 100}},
                      FillCase{M::Vertical, Image::Top, true, 0.25f, 0.25f, {440, 860, 200, 50}},
                      FillCase{M::Radial360, Image::RadialTop, true, 0, 0, {}},
                      FillCase{M::Radial360, Image::RadialTop, true, 0.25f, 0.25f, {540, 860, 100, 100}},
                      FillCase{M::Radial360, Image::RadialTop, false, 0.25f, 0.25f, {440, 860, 100, 100}},
                      FillCase{M::Radial360, Image::RadialBottom, true, 0.5f, 0.5f, {440, 860, 100, 200}},
                      FillCase{M::Radial360, Image::RadialRight, true, 0.125f, 0.125f, {540, 960, 100, 100}},
                      FillCase{M::Radial360, Image::RadialLeft, true, 1, 1, {440, 860, 200, 200}},
                      FillCase{M::Horizontal, Image::Left, true, 7, 1, {440, 860, 200, 200}},
                      FillCase{M::Horizontal, Image::Left, true, std::nanf(""), 0, {}}),
    FillCaseName);

TEST_F(ImageTest, FilledPartShowsItsOwnPieceOfTheSprite) {
  Image& img = AddImage("bar", {540, 960}, {200, 20});
  img.sprite = HalfSprite();
  img.type = Image::Type::Filled;
  img.fillAmount = 0.5f;
  const DrawList l = Draw();
  // The sprite runs from u 0.5 to 1, so a half fill ends at 0.75. The image is cropped, not
  // squeezed, or this would be 1.
  ExpectNear(l.vertices[1].uv, {0.75f, 0});  // right edge of the visible half
}

TEST_F(ImageTest, FilledBorderedSpriteIsItsNineSliceCutAtTheFill) {
  Image& img = AddImage("hold", {540, 960}, {200, 100});  // 440..640 x 910..1010, y down
  auto s = HalfSprite();
  s->border = {20, 20, 20, 20};
  img.sprite = s;
  img.type = Image::Type::Filled;
  // The left column takes 440 to 460 and the cut middle one 460 to 490. The right column lies
  // wholly beyond the fill and adds no cells, which leaves two columns of three.
  img.fillAmount = 0.25f;  // 50 units: the left border column and 30 of the middle one
  const DrawList l = Draw();
  ASSERT_EQ(l.vertices.size(), 24u);  // six of the nine cells
  EXPECT_NEAR(MeshArea(l), 50 * 100, 1e-2);
  const Rect b = Bounds(l);
  EXPECT_FLOAT_EQ(b.x, 440);
  EXPECT_FLOAT_EQ(b.w, 50);
  // The corner keeps the sprite's own 20 x 20 corner pixels, not a stretched share of them.
  ExpectNear(l.vertices[0].position, {440, 990});
  ExpectNear(l.vertices[2].position, {460, 1010});
  ExpectNear(l.vertices[2].uv, {0.7f, 1});
  // The cut middle cell ends at the fill, its uv 30 of its 160 units across.
  ExpectNear(l.vertices[5].position, {490, 990});
  // The middle 10 pixels of the sprite span u 0.7 to 0.8 over 160 units, so 30 units in gives 0.7
  // + 0.01875 = 0.71875.
  EXPECT_NEAR(l.vertices[5].uv.x, 0.7f + 0.1f * 30 / 160, 1e-5);
}

TEST_F(ImageTest, NestedCanvasGroupsMultiplyAlphaAndIgnoreParentGroupsResets) {
  SceneObject& outer = AddRect("outer", {540, 960}, {500, 500});
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  SceneObject& inner = AddRect("inner", {540, 960}, {400, 400}, &outer);
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.alpha = 0.5f;
  Image& img = AddImage("img", {540, 960}, {10, 10}, &inner);
  img.color.a = 0.8f;
  // The image's own alpha is multiplied by both groups: 0.8 x 0.5 x 0.5 = 0.2. Once the inner
  // group ignores its parents, the outer factor drops out and 0.4 remains.
  EXPECT_NEAR(Draw().vertices[0].color.a, 0.2f, 1e-6);
  innerGroup.ignoreParentGroups = true;
  EXPECT_NEAR(Draw().vertices[0].color.a, 0.4f, 1e-6);
  innerGroup.alpha = 0;
  // A fully transparent image is left out of the draw list rather than drawn with zero alpha.
  EXPECT_TRUE(Draw().items.empty());
}

TEST_F(ImageTest, HigherSortingOrderCanvasDrawsAboveLaterOnes) {
  SceneObject& overlay = world.CreateObject("overlay");
  // The overlay is created before "later", so scene order alone would draw it underneath; its
  // sorting order has to lift it.
  overlay.AddComponent<Canvas>().sortingOrder = 10;
  Image& top = AddImage("advert", {540, 960}, {10, 10}, &overlay);
  SceneObject& later = world.CreateObject("later");
  later.AddComponent<Canvas>();
  Image& below = AddImage("screen", {540, 960}, {10, 10}, &later);
  Image& first = AddImage("first", {540, 960}, {10, 10});  // on the fixture's canvas
  const DrawList l = Draw();
  ASSERT_EQ(l.items.size(), 3u);
  // Items are listed from bottom to top. "first" was added last but belongs to the fixture's
  // canvas, which draws before "later", so the canvas decides before the order in which images
  // were added.
  EXPECT_EQ(l.items[0].source, &first.Owner());
  EXPECT_EQ(l.items[1].source, &below.Owner());
  EXPECT_EQ(l.items[2].source, &top.Owner());
}

}  // namespace
}  // namespace engine::test
