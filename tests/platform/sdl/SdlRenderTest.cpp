// Draws draw lists on the offscreen driver with the software renderer and reads the pixels
// back: solid, additive, PNG- and SVG-textured quads, text, the letterbox bars, the caches.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"

namespace sdl {
namespace {

using engine::Color;
using engine::Vec2;
namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

// A 400x480 window: the canvas is 270x480 pixels (a quarter of its units) at x 65, bars beside.
class SdlRenderTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    host_ = new SdlBackend();
    ASSERT_TRUE(host_->Open({"render test", 400, 480}));
    host_->UpdateLetterbox({1080, 1920});
    host_->Renderer().Text().SetFonts(engine::Resources({LIGHTER_GENERATED_DIR}));
    dir_ = fs::temp_directory_path() / ("sdl_render_test_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
    fs::remove_all(dir_);
  }

  static void AddRect(engine::DrawList& list, engine::Rect r, Color c, std::shared_ptr<engine::Texture> tex = nullptr,
                      engine::BlendMode blend = engine::BlendMode::Alpha) {
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    list.AddQuad(corners, c, {0, 0}, {1, 1}, std::move(tex), blend);
  }

  std::shared_ptr<engine::Texture> Render(const engine::DrawList& list) {
    host_->Renderer().Draw(list, host_->Box());
    auto shot = host_->Renderer().Capture();
    EXPECT_TRUE(shot);
    return shot;
  }

  static Rgb At(const engine::Texture& shot, int x, int y) {
    const Color c = *shot.Pixel(x, y);
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
  }

  static void ExpectColor(const engine::Texture& shot, int x, int y, Rgb want) {
    const Rgb got = At(shot, x, y);
    EXPECT_NEAR(got.r, want.r, 3) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 3) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 3) << "at " << x << "," << y;
  }

  // Bounding box of pixels brighter than the background inside [x0,x1) x [y0,y1).
  struct Ink {
    int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  };
  static Ink InkIn(const engine::Texture& shot, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(shot, x, y).r > 128) {
          ++ink.count;
          ink.minX = std::min(ink.minX, x);
          ink.maxX = std::max(ink.maxX, x);
          ink.minY = std::min(ink.minY, y);
          ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
  }

  static engine::TextItem Text(std::vector<engine::TextRun> runs, engine::Rect rect, engine::TextAnchor anchor,
                               bool wrap = true) {
    engine::TextItem t;
    t.runs = std::move(runs);
    t.fontSize = 80;
    t.color = Color::White();
    t.rect = rect;
    t.anchor = anchor;
    t.wrap = wrap;
    return t;
  }

  static inline SdlBackend* host_ = nullptr;
  static inline fs::path dir_;
};

TEST_F(SdlRenderTest, LetterboxIsAQuarterScaleCanvasCentredBetweenBars) {
  EXPECT_FLOAT_EQ(host_->Box().scale, 0.25f);
  EXPECT_FLOAT_EQ(host_->Box().offset.x, 65.f);
  EXPECT_EQ(host_->VideoDriver(), "offscreen");
  EXPECT_EQ(host_->RendererName(), "software");
}

TEST_F(SdlRenderTest, SolidAdditiveAndTexturedQuadsLandWhereTheCanvasSays) {
  // A PNG, top half yellow and bottom half magenta, and a green SVG, written as files.
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(png);
  SDL_Rect top{0, 0, 8, 4}, bottom{0, 4, 8, 4};
  SDL_FillRect(png, &top, SDL_MapRGBA(png->format, 255, 255, 0, 255));
  SDL_FillRect(png, &bottom, SDL_MapRGBA(png->format, 255, 0, 255, 255));
  const fs::path pngFile = dir_ / "two.png";
  ASSERT_EQ(IMG_SavePNG(png, pngFile.string().c_str()), 0);
  SDL_FreeSurface(png);
  const fs::path svgFile = dir_ / "green.svg";
  std::ofstream(svgFile) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20">)"
                         << R"(<rect width="10" height="20" fill="#00ff00"/></svg>)";

  SdlImageDecoder decoder;
  auto pngTex = decoder.Decode(pngFile, {0, 0});
  ASSERT_TRUE(pngTex);
  EXPECT_EQ(pngTex->width, 8);
  EXPECT_EQ(*pngTex->Pixel(0, 0), (Color{1, 1, 0, 1}));  // rows top to bottom
  EXPECT_EQ(*pngTex->Pixel(0, 7), (Color{1, 0, 1, 1}));
  auto svgOwn = decoder.Decode(svgFile, {0, 0});
  ASSERT_TRUE(svgOwn);
  EXPECT_EQ(svgOwn->width, 10);
  EXPECT_EQ(svgOwn->height, 20);
  auto svgTex = decoder.Decode(svgFile, {64, 128});
  ASSERT_TRUE(svgTex);
  EXPECT_EQ(svgTex->width, 64);
  EXPECT_EQ(svgTex->height, 128);
  EXPECT_EQ(*svgTex->Pixel(32, 64), (Color{0, 1, 0, 1}));
  EXPECT_FALSE(decoder.Decode(dir_ / "missing.png", {0, 0}));

  engine::DrawList list;
  list.clearColor = {0.2f, 0.2f, 0.2f, 1};
  AddRect(list, {0, 0, 400, 400}, {1, 0, 0, 1});
  AddRect(list, {600, 0, 400, 400}, {0, 1, 0, 1});
  AddRect(list, {600, 0, 400, 400}, {0, 0, 1, 1}, nullptr, engine::BlendMode::Additive);
  AddRect(list, {0, 600, 400, 400}, Color::White(), pngTex);
  AddRect(list, {600, 600, 400, 400}, Color::White(), svgTex);
  AddRect(list, {0, 1200, 400, 400}, {1, 1, 1, 0.5f});  // half-transparent white over grey
  const auto shot = Render(list);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 400);
  EXPECT_EQ(shot->height, 480);

  ExpectColor(*shot, 115, 50, {255, 0, 0});
  ExpectColor(*shot, 265, 50, {0, 255, 255});     // green + blue, added
  ExpectColor(*shot, 115, 165, {255, 255, 0});    // PNG's top half
  ExpectColor(*shot, 115, 235, {255, 0, 255});    // PNG's bottom half
  ExpectColor(*shot, 265, 200, {0, 255, 0});      // SVG
  ExpectColor(*shot, 115, 350, {153, 153, 153});  // 0.5 white over 0.2 grey
  ExpectColor(*shot, 200, 470, {51, 51, 51});     // canvas background
  ExpectColor(*shot, 10, 240, {51, 51, 51});      // beside the canvas, the clear colour
  ExpectColor(*shot, 390, 240, {51, 51, 51});
}

// Only backdrops (canvas-sized rectangles) reach past the canvas; a wide strip does not.
TEST_F(SdlRenderTest, GeometryOutsideTheCanvasStaysOffTheBars) {
  engine::DrawList list;
  AddRect(list, {-500, 0, 2500, 1900}, {1, 1, 1, 1});
  const Vec2 turned[4] = {{-400, -100}, {1500, -50}, {1480, 2000}, {-420, 1980}};
  list.AddQuad(turned, {1, 0, 0, 1}, {0, 0}, {1, 1}, nullptr, engine::BlendMode::Additive);
  const auto shot = Render(list);
  ASSERT_TRUE(shot);
  ExpectColor(*shot, 30, 240, {0, 0, 0});
  ExpectColor(*shot, 370, 240, {0, 0, 0});
  ExpectColor(*shot, 70, 240, {255, 255, 255});
}

// The window is wider than the canvas: a background texture fills it to its edges, its edge
// texels carried on over what were bars, while the canvas keeps its picture; a dimming veil
// covers the whole window too, and a change to either repaints the bars.
TEST_F(SdlRenderTest, ABackdropFillsTheWholeWindowAndTheCanvasStaysWhereItWas) {
  auto gradient = std::make_shared<engine::Texture>();
  gradient->name = "backdrop";
  gradient->width = 8;
  gradient->height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      gradient->rgba.insert(gradient->rgba.end(),
                            {static_cast<std::uint8_t>(40 + 25 * x), 60, static_cast<std::uint8_t>(220 - 25 * x), 255});
  gradient->readable = true;
  // The veil has a texture of its own: untextured, it would join the rectangle before it in
  // one item, as only items of different drawers stay apart.
  auto white = std::make_shared<engine::Texture>();
  white->name = "veil";
  white->width = white->height = 1;
  white->rgba = {255, 255, 255, 255};
  auto frame = [&](float veil) {
    engine::DrawList list;
    AddRect(list, {0, 0, 1080, 1920}, Color::White(), gradient);
    AddRect(list, {400, 800, 280, 320}, {0, 1, 0, 1});
    if (veil > 0) AddRect(list, {0, 0, 1080, 1920}, {0, 0, 0, veil}, white);
    return list;
  };
  for (int pass = 0; pass < 3; ++pass) {
    const float veil = pass == 2 ? 0.5f : 0.f;  // the second pass repaints only what changed
    const auto shot = Render(frame(veil));
    ASSERT_TRUE(shot);
    const int left = 65, right = 335;  // the canvas's pixel columns
    int unfilled = 0;
    for (int y = 0; y < 480; ++y) {
      const Rgb edgeL = At(*shot, left, y), edgeR = At(*shot, right - 1, y);
      for (int x = 0; x < 400; ++x) {
        if (x >= left && x < right) continue;
        const Rgb got = At(*shot, x, y), want = x < left ? edgeL : edgeR;
        if (std::abs(got.r - want.r) > 2 || std::abs(got.g - want.g) > 2 || std::abs(got.b - want.b) > 2) ++unfilled;
      }
    }
    EXPECT_EQ(unfilled, 0) << "pass " << pass;
    const double dim = 1 - veil;
    ExpectColor(
        *shot, 10, 20,
        {static_cast<int>(40 * dim + 0.5), static_cast<int>(60 * dim + 0.5), static_cast<int>(220 * dim + 0.5)});
    ExpectColor(
        *shot, 390, 460,
        {static_cast<int>(215 * dim + 0.5), static_cast<int>(60 * dim + 0.5), static_cast<int>(45 * dim + 0.5)});
    ExpectColor(*shot, 200, 240, {0, static_cast<int>(255 * dim + 0.5), 0});  // the canvas's picture, in place
  }
}

TEST_F(SdlRenderTest, TurnedAndShadedQuadsBlendLikeRectangles) {
  engine::DrawList list;
  // A green diamond, a blue one added over it, and a quad shaded red to blue left to right.
  const Vec2 diamond[4] = {{540, 0}, {940, 400}, {540, 800}, {140, 400}};
  list.AddQuad(diamond, {0, 1, 0, 1}, {0, 0}, {1, 1}, nullptr);
  list.AddQuad(diamond, {0, 0, 1, 1}, {0, 0}, {1, 1}, nullptr, engine::BlendMode::Additive);
  std::vector<engine::Vertex> shaded = {{{0, 1000}, {1, 0, 0, 1}, {0, 0}},
                                        {{1080, 1000}, {0, 0, 1, 1}, {1, 0}},
                                        {{1080, 1400}, {0, 0, 1, 1}, {1, 1}},
                                        {{0, 1400}, {1, 0, 0, 1}, {0, 1}}};
  list.AddMesh(shaded, {0, 1, 2, 0, 2, 3}, nullptr);
  const auto shot = Render(list);
  ASSERT_TRUE(shot);
  ExpectColor(*shot, 200, 100, {0, 255, 255});
  EXPECT_GT(At(*shot, 70, 300).r, 230);
  EXPECT_LT(At(*shot, 70, 300).b, 25);
  EXPECT_GT(At(*shot, 330, 300).b, 230);
  EXPECT_LT(At(*shot, 330, 300).r, 25);
}

// A picture drawn at a quarter of its size is sampled from a copy reduced to that size, so
// fine detail turns to its mean instead of whichever texels the pixel centres happen to hit.
TEST_F(SdlRenderTest, PicturesDrawnSmallShowTheMeanOfTheirDetail) {
  auto stripes = std::make_shared<engine::Texture>();
  stripes->name = "stripes";
  stripes->width = 400;
  stripes->height = 400;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      const std::uint8_t v = x % 2 ? 255 : 0;
      stripes->rgba.insert(stripes->rgba.end(), {v, v, v, 255});
    }
  engine::DrawList list;
  AddRect(list, {100, 100, 400, 400}, Color::White(), stripes);  // 100 pixels across
  const auto shot = Render(list);
  ASSERT_TRUE(shot);
  for (int y = 95; y < 115; y += 3)
    for (int x = 95; x < 185; x += 7) ExpectColor(*shot, x, y, {128, 128, 128});
}

TEST_F(SdlRenderTest, TextDrawsInkAlignedInItsRectAndWraps) {
  // Canvas rect (0, 0)-(1080, 480) is pixels (65, 0)-(335, 120).
  const engine::Rect rect{0, 0, 1080, 480};
  engine::DrawList list;
  list.texts.clear();
  list.AddText(Text({{"Lighter ", true}, {"Зажигалка", false}}, rect, engine::TextAnchor::UpperLeft));
  Ink upperLeft = InkIn(*Render(list), 65, 0, 335, 120);
  EXPECT_GT(upperLeft.count, 100);
  EXPECT_LT(upperLeft.minX, 70);
  EXPECT_LT(upperLeft.minY, 10);

  list.Clear();
  list.AddText(Text({{"Lighter ", true}, {"Зажигалка", false}}, rect, engine::TextAnchor::LowerRight));
  Ink lowerRight = InkIn(*Render(list), 65, 0, 335, 120);
  EXPECT_GT(lowerRight.maxX, 325);
  EXPECT_GT(lowerRight.maxY, 100);
  EXPECT_NEAR(lowerRight.count, upperLeft.count, upperLeft.count / 10);

  // In a narrow rect the words wrap onto lines below each other; unwrapped they stay one line.
  const engine::Rect narrow{200, 600, 300, 1000};
  list.Clear();
  list.AddText(Text({{"one two three", false}}, narrow, engine::TextAnchor::UpperCenter));
  Ink wrapped = InkIn(*Render(list), 0, 0, 400, 480);
  list.Clear();
  list.AddText(Text({{"one two three", false}}, narrow, engine::TextAnchor::UpperCenter, false));
  Ink oneLine = InkIn(*Render(list), 0, 0, 400, 480);
  EXPECT_GT(wrapped.maxY - wrapped.minY, 2 * (oneLine.maxY - oneLine.minY));
  EXPECT_GT(oneLine.maxX - oneLine.minX, 2 * (wrapped.maxX - wrapped.minX));

  // A newline breaks the line even without wrapping; a blank line keeps its place.
  list.Clear();
  list.AddText(Text({{"one\n\nthree", false}}, narrow, engine::TextAnchor::UpperCenter, false));
  Ink broken = InkIn(*Render(list), 0, 0, 400, 480);
  EXPECT_GT(broken.maxY - broken.minY, wrapped.maxY - wrapped.minY - 3);
  EXPECT_LT(broken.maxX - broken.minX, (oneLine.maxX - oneLine.minX) / 2);
}

TEST_F(SdlRenderTest, AMissingFaceIsLoggedOnceTheOtherStandsInAndWithoutBothTextIsLeftOut) {
  const fs::path roots = dir_ / "fonts-missing";
  fs::create_directories(roots / "regular-only/fonts");
  fs::create_directories(roots / "none");
  fs::copy_file(fs::path(LIGHTER_GENERATED_DIR) / "fonts/DejaVuSans.ttf", roots / "regular-only/fonts/DejaVuSans.ttf");
  engine::DrawList list;
  list.AddText(Text({{"Lighter ", true}, {"Зажигалка", false}}, {0, 0, 1080, 480}, engine::TextAnchor::UpperLeft));
  const std::string noBold = "text: no font fonts/DejaVuSans-Bold.ttf among the resources; text goes without it";
  const std::string noRegular = "text: no font fonts/DejaVuSans.ttf among the resources; text goes without it";

  engine::LogCapture log;
  host_->Renderer().Text().SetFonts(engine::Resources({roots / "regular-only"}));
  EXPECT_GT(InkIn(*Render(list), 65, 0, 335, 120).count, 100) << "bold runs in the regular face";
  list.texts[0].runs[1].text = "again";  // a fresh texture, so the faces are asked again
  EXPECT_GT(InkIn(*Render(list), 65, 0, 335, 120).count, 100);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), (std::vector<std::string>{noBold}));

  log.Clear();
  host_->Renderer().Text().SetFonts(engine::Resources({roots / "none"}));
  host_->Renderer().Invalidate();  // the old text's pixels can no longer be measured: draw afresh
  EXPECT_EQ(InkIn(*Render(list), 65, 0, 335, 120).count, 0);
  list.texts[0].runs[1].text = "once more";
  EXPECT_EQ(InkIn(*Render(list), 65, 0, 335, 120).count, 0);
  auto errors = log.Texts(engine::LogLevel::Error);
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors, (std::vector<std::string>{noBold, noRegular}));

  host_->Renderer().Text().SetFonts(engine::Resources({LIGHTER_GENERATED_DIR}));
}

TEST_F(SdlRenderTest, CachesKeepWhatIsDrawnAndDropWhatIsGone) {
  engine::DrawList list;
  for (int i = 0; i < 120; ++i) host_->Renderer().Draw(list, host_->Box());  // forget earlier tests
  ASSERT_EQ(host_->Renderer().CachedTextures(), 0u);
  auto texture = engine::Texture::Solid(2, 2, {0, 0, 1, 1});
  AddRect(list, {0, 0, 100, 100}, Color::White(), texture);
  list.AddText(Text({{"cached", false}}, {0, 0, 1080, 200}, engine::TextAnchor::MiddleCenter));
  host_->Renderer().Draw(list, host_->Box());
  host_->Renderer().Draw(list, host_->Box());
  EXPECT_EQ(host_->Renderer().CachedTextures(), 1u);
  EXPECT_EQ(host_->Renderer().Text().CachedTextures(), 1u);

  list.Clear();
  texture.reset();
  for (int i = 0; i < 120; ++i) host_->Renderer().Draw(list, host_->Box());
  EXPECT_EQ(host_->Renderer().Text().CachedTextures(), 0u);
  EXPECT_EQ(host_->Renderer().CachedTextures(), 0u);
}

// Frames that repaint only what changed must leave the picture a whole repaint would: moving,
// fading, turned and appearing items, text, over a scaled background.
TEST_F(SdlRenderTest, PartialRepaintsLeaveThePictureAWholeRepaintWould) {
  auto gradient = std::make_shared<engine::Texture>();
  gradient->name = "gradient";
  gradient->width = gradient->height = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      gradient->rgba.insert(gradient->rgba.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16),
                                                   128, static_cast<std::uint8_t>(255 - x * 8)});
  auto opaque = engine::Texture::Solid(4, 4, {0.2f, 0.3f, 0.1f, 1});
  auto frame = [&](int n) {
    engine::DrawList list;
    list.clearColor = {0.05f, 0.05f, 0.1f, 1};
    AddRect(list, {0, 0, 1080, 1920}, Color::White(), opaque);
    const Vec2 turned[4] = {{300, 300}, {700, 420}, {580, 820}, {180, 700}};
    list.AddQuad(turned, Color::White(), {0, 0}, {1, 1}, gradient);
    AddRect(list, {100.f + 37.f * static_cast<float>(n), 1000, 120, 90}, {0.9f, 0.2f, 0.1f, 0.8f});
    AddRect(list, {500, 1200, 300, 300}, {1, 1, 1, 0.2f + 0.1f * static_cast<float>(n % 3)}, gradient,
            engine::BlendMode::Additive);
    if (n == 4) AddRect(list, {50, 1600, 200, 100}, {0, 1, 0, 1});
    list.AddText(Text({{n < 3 ? "before" : "after", false}}, {0, 1700, 1080, 200}, engine::TextAnchor::MiddleCenter));
    return list;
  };
  SdlRenderer& renderer = host_->Renderer();
  renderer.Invalidate();
  int partial = 0;
  for (int n = 0; n < 7; ++n) {
    const engine::DrawList list = frame(n);
    const auto repainted = Render(list);
    if (renderer.LastDrawPartial()) {
      ++partial;
      EXPECT_LT(renderer.LastRepaintedPixels(), 400 * 480 / 2) << "frame " << n;
    }
    renderer.Invalidate();
    const auto whole = Render(list);
    ASSERT_TRUE(repainted && whole);
    int worst = 0;
    for (std::size_t i = 0; i < whole->rgba.size(); ++i)
      worst = std::max(worst, std::abs(int{whole->rgba[i]} - int{repainted->rgba[i]}));
    EXPECT_LE(worst, 2) << "frame " << n;
  }
  EXPECT_GE(partial, 5);
}

TEST_F(SdlRenderTest, BrokenItemsAreSkippedNotFatal) {
  engine::DrawList list;
  auto empty = std::make_shared<engine::Texture>();
  empty->name = "empty";
  empty->width = 4;
  empty->height = 4;  // no pixels
  AddRect(list, {0, 0, 400, 400}, {1, 0, 0, 1}, empty);
  list.indices.push_back(99999);  // index past the vertices
  list.items.push_back({engine::DrawItem::Kind::Mesh, nullptr, engine::BlendMode::Alpha, 0, 1000, 0, nullptr});
  engine::DrawItem badText;
  badText.kind = engine::DrawItem::Kind::Text;
  badText.textIndex = 5;
  list.items.push_back(badText);
  const auto shot = Render(list);
  ASSERT_TRUE(shot);
  ExpectColor(*shot, 115, 50, {255, 0, 0});  // drawn untextured
}

}  // namespace
}  // namespace sdl
