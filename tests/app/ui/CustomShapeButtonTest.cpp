// The shaped hit filter: the alpha threshold, sprites cut from a bigger texture, nine-slice
// mapping at any width, an unreadable texture, and the event system honouring the filter.
#include <functional>

#include "app/ui/CustomShapeButton.h"
#include "common/UiWorld.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerHandlers.h"

namespace app {
namespace {

// A texture whose alpha byte at (column, row from the top) comes from `alpha`.
std::shared_ptr<engine::Texture> Pattern(int w, int h, const std::function<std::uint8_t(int, int)>& alpha) {
  auto t = engine::Texture::Solid(w, h, engine::Color{1, 1, 1, 0}, "mask");
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) t->rgba[static_cast<std::size_t>((r * w + c) * 4 + 3)] = alpha(c, r);
  return t;
}

class CustomShapeButtonTest : public test::UiWorld {
 protected:
  // A shaped image of `size` centred at (540, 960); `rect` cuts the sprite (y from the top).
  CustomShapeButton& Shaped(std::shared_ptr<engine::Texture> tex, engine::Vec2 size,
                            engine::Image::Type type = engine::Image::Type::Simple, engine::Vec4 border = {},
                            std::optional<engine::Rect> rect = {}) {
    image = &AddRect("shape", {540, 960}, size).Owner().AddComponent<engine::Image>();
    auto sprite = engine::Sprite::FromTexture(std::move(tex));
    if (rect) sprite->rect = *rect;
    sprite->border = border;
    image->sprite = sprite;
    image->type = type;
    return image->Owner().AddComponent<CustomShapeButton>();
  }
  // A canvas point `x`, `y` units from the image's lower-left corner.
  engine::Vec2 At(float x, float y) const {
    const engine::Rect r = image->GetComponent<engine::RectTransform>()->LocalRect();
    return {540 + r.x + x, 960 + r.y + y};
  }
  engine::Image* image = nullptr;
};

TEST_F(CustomShapeButtonTest, HitsWhereverAlphaIsAboveZero) {
  const std::uint8_t faint = static_cast<std::uint8_t>(0.01f * 255.f + 0.5f);
  auto& filter = Shaped(
      Pattern(4, 4, [&](int c, int r) -> std::uint8_t { return c == 1 && r == 0   ? 1
                                                               : c == 2 && r == 3 ? faint
                                                                                  : 0; }),
      {400, 400});
  // Texel (c, r) from the top covers x 100c..100c+100, y 400-100r-100..400-100r.
  EXPECT_TRUE(filter.IsRaycastLocationValid(At(150, 350)));
  EXPECT_FALSE(filter.IsRaycastLocationValid(At(50, 350)));
  EXPECT_TRUE(filter.IsRaycastLocationValid(At(250, 50)));
  EXPECT_FALSE(filter.IsRaycastLocationValid(At(350, 50)));
  EXPECT_FALSE(filter.IsRaycastLocationValid(At(150, 250)));
}

TEST_F(CustomShapeButtonTest, ASpriteCutFromATextureReadsItsOwnTexels) {
  // The sprite is the texture's top-right quadrant; only its lower-right texel is opaque, and
  // an opaque texel outside the sprite must not show through.
  auto tex =
      Pattern(4, 4, [](int c, int r) -> std::uint8_t { return (c == 3 && r == 1) || (c == 0 && r == 3) ? 255 : 0; });
  auto& filter = Shaped(tex, {200, 200}, engine::Image::Type::Simple, {}, engine::Rect{2, 0, 2, 2});
  EXPECT_TRUE(filter.IsRaycastLocationValid(At(150, 50)));
  EXPECT_FALSE(filter.IsRaycastLocationValid(At(50, 50)));
  EXPECT_FALSE(filter.IsRaycastLocationValid(At(150, 150)));
  EXPECT_FALSE(filter.IsRaycastLocationValid(At(50, 150)));
}

TEST_F(CustomShapeButtonTest, NineSliceBordersMapOneToOneAndTheMiddleProportionallyAtAnyWidth) {
  // 10-texel borders left and right; opaque columns 3 (left border), 15 (middle), 26 (right).
  auto tex = Pattern(30, 10, [](int c, int) -> std::uint8_t { return c == 3 || c == 15 || c == 26 ? 255 : 0; });
  for (float width : {300.f, 1000.f}) {
    auto& filter = Shaped(tex, {width, 100}, engine::Image::Type::Sliced, {10, 0, 10, 0});
    const float middle = (width - 20) / 10;  // units per middle texel
    SCOPED_TRACE(width);
    EXPECT_TRUE(filter.IsRaycastLocationValid(At(3.5f, 50)));
    EXPECT_FALSE(filter.IsRaycastLocationValid(At(2.5f, 50)));
    EXPECT_FALSE(filter.IsRaycastLocationValid(At(4.5f, 50)));
    EXPECT_TRUE(filter.IsRaycastLocationValid(At(10 + 5.5f * middle, 50)));
    EXPECT_FALSE(filter.IsRaycastLocationValid(At(10 + 4.5f * middle, 50)));
    EXPECT_TRUE(filter.IsRaycastLocationValid(At(width - 3.5f, 50)));
    EXPECT_FALSE(filter.IsRaycastLocationValid(At(width - 4.5f, 50)));
    image->Owner().Destroy();
  }
}

TEST(SlicedTexel, MapsEachCellAndShrinksBordersLikeTheRenderer) {
  struct Case {
    float p, size, lo, hi, ppu, start, texSize, texel;
  } cases[] = {
      {4, 100, 10, 20, 1, 0, 50, 4},    // low border, one to one
      {4, 100, 10, 20, 1, 7, 50, 11},   // the sprite starts at texel 7
      {95, 100, 10, 20, 1, 0, 50, 45},  // high border, counted from the far edge
      {45, 100, 10, 20, 1, 0, 50, 20},  // middle: 35 of 70 units, 10 of 20 texels in
      {5, 20, 20, 20, 1, 0, 60, 10},    // rect shorter than its borders: they shrink by half
      {15, 20, 20, 20, 1, 0, 60, 50},
      {4, 100, 10, 20, 0.5f, 0, 25, 2},    // decoded at half size: a unit of border is half a texel
      {45, 100, 10, 20, 0.5f, 0, 25, 10},  // middle: 5 texels of border, then half of the 10 between
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SlicedTexel(c.p, c.size, c.lo, c.hi, c.ppu, c.start, c.texSize), c.texel)
        << c.p << " of " << c.size;
}

TEST_F(CustomShapeButtonTest, AnUnreadableTextureLogsRemovesTheFilterAndMisses) {
  auto tex = Pattern(4, 4, [](int, int) -> std::uint8_t { return 0; });
  tex->readable = false;
  tex->name = "lock";
  auto& filter = Shaped(tex, {400, 400});
  engine::LogCapture log;
  EXPECT_FALSE(filter.IsRaycastLocationValid(At(200, 200)));
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"Mask texture not readable, set your sprite to Texture Type 'Advanced' and check "
                                      "'Read/Write Enabled'\nTexture 'lock' is not readable."}));
  world.Step(0.01f);
  EXPECT_EQ(image->GetComponent<CustomShapeButton>(), nullptr) << "the image now hits on its plain rect";
}

struct Clicks : engine::Component, engine::PointerClickHandler {
  int count = 0;
  void OnPointerClick(engine::PointerEventData&) override { ++count; }
};

TEST_F(CustomShapeButtonTest, TheEventSystemPassesTransparentPointsToWhatLiesBelow) {
  auto& below = AddRect("below", {540, 960}, {400, 400}).Owner();
  below.AddComponent<engine::Image>();
  auto& belowClicks = below.AddComponent<Clicks>();
  Shaped(Pattern(2, 1, [](int c, int) -> std::uint8_t { return c == 0 ? 255 : 0; }), {400, 400});
  auto& shapeClicks = image->Owner().AddComponent<Clicks>();
  world.Service<engine::EventSystem>();
  auto tap = [&](engine::Vec2 p) {
    engine::Input::Of(world).PointerDown(p, 0);
    world.Step(0.016f);
    engine::Input::Of(world).PointerUp(p, 0);
    world.Step(0.016f);
  };
  tap(At(100, 200));
  tap(At(300, 200));
  EXPECT_EQ(shapeClicks.count, 1);
  EXPECT_EQ(belowClicks.count, 1);
}

}  // namespace
}  // namespace app
