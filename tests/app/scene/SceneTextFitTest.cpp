// The test card's and the gallery's texts, as the app's own fonts lay them out (SDL_ttf, DejaVu
// Sans), fit their boxes on one line in both languages, at the reference size and at the
// default window's half size; the gallery's slider handle leaves its value readable and its
// toast leaves the title readable.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "app/scene/BurnTime.h"
#include "app/scene/ChooserUi.h"
#include "app/scene/Gallery.h"
#include "app/scene/LighterScreen.h"
#include "app/scene/TestCard.h"
#include "app/scene/UiBuild.h"
#include "app/ui/UxSlider.h"
#include "app/ui/UxToast.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/sdl/SdlBackend.h"

namespace app {
namespace {

constexpr float kFitFrame = 1.f / 60;

// Every sprite an opaque block: only the texts' layout matters here.
class FitBlockDecoder : public engine::ImageDecoder {
 public:
  // The path is ignored, so no picture file is read. A side that is not given becomes 8 pixels: a
  // request for 0 by 40 yields a block of 8 by 40.
  std::shared_ptr<engine::Texture> Decode(const std::filesystem::path&, engine::Vec2Int size) override {
    return engine::Texture::Solid(size.x > 0 ? size.x : 8, size.y > 0 ? size.y : 8, engine::Color::Hex(0x808080));
  }
};

// The window's size in pixels and the language the texts are shown in.
struct FitCase {
  int width;
  int height;
  const char* lang;
};

// Each test builds one screen, lets it settle and then measures it in window pixels, so that
// texts, boxes and buttons can be compared directly whatever the window's size.
class SceneTextFit : public testing::TestWithParam<FitCase> {
 protected:
  SceneTextFit() {
    // Has to be set before Open, since SDL picks its video driver when video starts. The last
    // argument replaces a value already set, so the tests open no visible window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // GoogleTest does not allow ASSERT in a constructor, so the result is kept and each test
    // asserts it first.
    opened = backend.Open({"fit", GetParam().width, GetParam().height});
    backend.Renderer().Text().SetFonts(engine::Resources::Of(world));
    world.Service<engine::EventSystem>();
    // Set before a test builds its screen, so that the texts are made in the case's language from
    // the start.
    device::SystemLanguage::Of(world).Set(GetParam().lang);
  }

  // The first object of that name with a rect transform.
  engine::SceneObject* Named(std::string_view name) const {
    for (const auto& found : world.FindAll<engine::RectTransform>(false))
      if (found.component->Owner().Name() == name) return &found.component->Owner();
    // Null is left to the caller, which can say in its own message which object it missed.
    return nullptr;
  }
  // Maps the canvas to the window. With a canvas of 1080 by 1920, the 540 by 960 window gives a
  // scale of 0.5.
  soft::Letterbox Box() const {
    const engine::Vec2 window{static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    return soft::Letterbox::Fit(world.CanvasSize(), window, window);
  }
  // Pixels of a rect transform's drawn corners.
  soft::PixelRect PixelsOf(const engine::SceneObject& o) const {
    const auto c = o.GetComponent<engine::RectTransform>()->WorldCorners();
    const soft::Letterbox box = Box();
    // World y grows upwards and pixels count downwards, hence the subtraction from the canvas
    // height: a corner at y 600 becomes 1320, or pixel 660 in the half-size window. Corners 0 and
    // 2 are opposite ones, and taking the minimum and maximum below makes their order irrelevant.
    const engine::Vec2 a = box.ToPixels({c[0].x, 1920 - c[0].y}), b = box.ToPixels({c[2].x, 1920 - c[2].y});
    return {static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
            static_cast<int>(std::max(a.x, b.x)), static_cast<int>(std::max(a.y, b.y))};
  }
  // The pixels the text drawn by the object of that name covers.
  std::optional<soft::PixelRect> DrawnText(std::string_view name) {
    // A new list is built at each call, so the answer is for the scene as it stands now. An object
    // that is inactive or missing puts no text in the list and yields nothing.
    engine::DrawList list;
    engine::BuildDrawList(world, list);
    for (const engine::DrawItem& item : list.items)
      if (item.kind == engine::DrawItem::Kind::Text && item.source && item.source->Name() == name)
        return backend.Renderer().Text().Bounds(list.texts[item.textIndex], Box());
    return std::nullopt;
  }

  // Each text drawn now lies inside its box to within a pixel, on one line unless its object
  // is one of `multiLine`.
  void ExpectAllFit(const std::string& what, const std::set<std::string>& multiLine = {}) {
    engine::DrawList list;
    engine::BuildDrawList(world, list);
    const soft::Letterbox box = Box();
    // Counts the texts measured, so that a screen which draws none fails at the end instead of
    // passing with nothing checked.
    int checked = 0;
    for (const engine::DrawItem& item : list.items) {
      if (item.kind != engine::DrawItem::Kind::Text) continue;
      const engine::TextItem& t = list.texts[item.textIndex];
      // A text may be split into several runs. They are joined to tell an empty label from a real
      // one, to look for line breaks and to name the text in a failure.
      std::string text;
      for (const auto& r : t.runs) text += r.text;
      // An empty label draws no pixels and would fail the assertion below.
      if (text.empty()) continue;
      const std::string name = item.source ? item.source->Name() : "?";
      const std::string where = what + ": " + name + " '" + text + "'";
      const auto drawn = backend.Renderer().Text().Bounds(t, box);
      // This leaves only the helper: the remaining texts go unchecked, but the calling test
      // carries on.
      ASSERT_TRUE(drawn) << where << " draws nothing (no fonts?)";
      ++checked;
      // The text's box already counts y downwards, so unlike in PixelsOf nothing is flipped, and
      // `lo` is the top left corner.
      const engine::Vec2 lo = box.ToPixels(t.rect.Min()), hi = box.ToPixels(t.rect.Max());
      EXPECT_GE(drawn->x0, lo.x - 1) << where << " overflows its box on the left";
      EXPECT_LE(drawn->x1, hi.x + 1) << where << " overflows its box on the right";
      EXPECT_GE(drawn->y0, lo.y - 1) << where << " overflows its box at the top";
      EXPECT_LE(drawn->y1, hi.y + 1) << where << " overflows its box at the bottom";
      // A line break written into the text itself is intended, so such a text is held to its box
      // but not to one line.
      if (!multiLine.contains(name) && text.find('\n') == std::string::npos) {
        // One line is lower than 1.6 font sizes and two lines are higher. At font size 40 and
        // scale 0.5 the limit is 32 pixels.
        EXPECT_LE(drawn->Height(), 1.6f * t.fontSize * box.scale) << where << " breaks onto a second line";
      }
    }
    EXPECT_GT(checked, 0) << what;
  }
  // Takes a point as the layout counts it, from the top, and flips it for the input, which counts
  // from the bottom: the test card's button at 1320 is pressed at 600. Press and release each get
  // their own frame.
  void Click(engine::Vec2 canvasYDown) {
    auto& in = engine::Input::Of(world);
    const engine::Vec2 p{canvasYDown.x, 1920 - canvasYDown.y};
    in.PointerDown(p);
    world.Step(kFitFrame);
    in.PointerUp(p);
    world.Step(kFitFrame);
  }

  sdl::SdlBackend backend;  // first: the world goes before SDL
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR},
                                       .imageDecoder = std::make_shared<FitBlockDecoder>()}};
  bool opened = false;
};

TEST_P(SceneTextFit, TheTestCardsLabelsFitAsTheClicksCountUp) {
  ASSERT_TRUE(opened);
  BuildTestCard(world);
  world.Step(kFitFrame);
  ExpectAllFit("at the start");
  for (int clicks = 1; clicks <= 100; ++clicks) {
    Click({540, 1320});  // the button
    // The counter gains a digit at 10 and again at 100, so these are the counts at which the label
    // grows longest.
    if (clicks == 10 || clicks == 100) ExpectAllFit(std::to_string(clicks) + " clicks");
  }
}

TEST_P(SceneTextFit, TheGallerysTextsFitAndNeitherTheHandleNorTheToastCoverOne) {
  ASSERT_TRUE(opened);
  BuildGallery(world);
  world.Step(kFitFrame);
  // The top value is the widest to print and puts the handle at the end of its track, the position
  // checked against the value's text below.
  for (const auto& found : world.FindAll<UxSlider>(false)) found.component->slider->SetValue(100);
  UxToast::Show("Hello from the gallery!");
  // Long enough for the toast to be on screen and short enough that it has not gone again; the
  // test asserts that it is still active before measuring it.
  world.RunFor(0.3f, kFitFrame);
  // The pad's body is a sentence laid out on two lines.
  ExpectAllFit("the gallery", {"body"});

  const auto value = DrawnText("sliderValue");
  const auto title = DrawnText("title");
  engine::SceneObject* handle = Named("handle");
  UxToast* toast = world.FindFirst<UxToast>(false);
  ASSERT_TRUE(value && title && handle && toast);
  EXPECT_EQ(Named("sliderValue")->GetComponent<engine::Text>()->text, "100");
  EXPECT_FALSE(PixelsOf(*handle).Intersects(*value)) << "the handle covers the value at 100";
  ASSERT_TRUE(toast->Owner().ActiveInHierarchy());
  EXPECT_FALSE(PixelsOf(toast->Owner()).Intersects(*title)) << "the toast covers the title";
}

TEST_P(SceneTextFit, TheChoosersSwitchesFitAndNoCaptionTouchesAnotherOrATrack) {
  ASSERT_TRUE(opened);
  {
    // The inner block ends the build scope before the first frame is run.
    engine::World::BuildScope scope(world);
    ui::BuildChooser(ui::Fill(ui::CanvasRoot(world, "chooserCanvas"), "chooser"));
  }
  world.RunFor(1, kFitFrame);  // the screen's elements have risen in
  ExpectAllFit("the chooser");

  const char* names[] = {"sound", "sleep", "vibration", "blow", "wave", "touch", "burnTime"};
  // Collects the seven tracks, their seven captions and two further objects, 16 boxes in all. A
  // track counts with its whole rect, a caption only with the pixels it draws.
  std::vector<std::pair<std::string, soft::PixelRect>> boxes;
  for (const char* name : names) {
    engine::SceneObject* track = Named(name);
    const auto caption = DrawnText(std::string(name) + "Caption");
    ASSERT_TRUE(track && caption) << name;
    boxes.emplace_back(std::string(name) + " track", PixelsOf(*track));
    boxes.emplace_back(std::string(name) + " caption", *caption);
  }
  for (const char* other : {"skins", "choose"}) {
    ASSERT_TRUE(Named(other)) << other;
    boxes.emplace_back(other, PixelsOf(*Named(other)));
  }
  // Starting at i + 1 compares each pair once and no box with itself, which makes 120 pairs.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].second.Intersects(boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
  for (const char* name : names) {
    const soft::PixelRect track = PixelsOf(*Named(name));
    // The width is asked for in canvas units, so the limit shrinks with the window: 190 pixels at
    // full size, 95 at half size.
    EXPECT_GE(track.x1 - track.x0, 190 * Box().scale) << name << ": a big touch target";
    const soft::PixelRect card = PixelsOf(*Named("switches"));
    EXPECT_TRUE(card.x0 <= track.x0 && track.x1 <= card.x1 && card.y0 <= track.y0 && track.y1 <= card.y1)
        << name << " lies on the card";
  }
}

TEST_P(SceneTextFit, TheBurnCounterFitsAtItsLongestBetweenTheTopButtons) {
  ASSERT_TRUE(opened);
  // Stored before the screen is built, so that it starts from them: a total of 99:59:59, which is
  // 359,999 seconds, and 99 hours since the last refill, so that the low-fuel note shows too.
  world.Store().SetInt(BurnTime::kTotalKey, 99 * 3600 + 59 * 60 + 59);
  world.Store().SetInt(BurnTime::kSinceRefillKey, 99 * 3600);
  BuildLighterScreen(world, {});
  BurnTime* burn = world.FindFirst<BurnTime>(false);
  ASSERT_TRUE(burn);
  burn->flame.Get()->isOn.SetValue(true);
  // Just short of an hour, this lighting reads 59:59 and the total 359,999 + 3,599 = 363,598
  // seconds, or 100:59:58. Steps of a whole second make this about 3,600 frames instead of some
  // 216,000.
  world.RunFor(59 * 60 + 59.5f, 1);  // this lighting's longest before the hour
  world.Step(kFitFrame);
  ExpectAllFit("the low counter at 59:59 and 100:59:58");
  const auto line = DrawnText("burnTimeText");
  const auto note = DrawnText("fuelLow");
  ASSERT_TRUE(line && note);
  for (const char* button : {"back_play", "torch", "torchLabel"}) {
    ASSERT_TRUE(Named(button)) << button;
    // Here the counter's whole box is compared, not just its drawn digits, so the buttons stay
    // clear whatever time it shows.
    const soft::PixelRect box = PixelsOf(*Named(button));
    EXPECT_FALSE(PixelsOf(*Named("burnTime")).Intersects(box)) << "the counter covers " << button;
  }
  EXPECT_FALSE(line->Intersects(*note));
}

INSTANTIATE_TEST_SUITE_P(WindowsAndLanguages, SceneTextFit,
                         testing::Values(FitCase{1080, 1920, "en"}, FitCase{1080, 1920, "ru"}, FitCase{540, 960, "en"},
                                         FitCase{540, 960, "ru"}),
                         [](const testing::TestParamInfo<FitCase>& p) {
                           // Gives names such as 1080x1920_en, since a test name may hold only
                           // letters, digits and underscores.
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height) + "_" +
                                  p.param.lang;
                         });

}  // namespace
}  // namespace app
