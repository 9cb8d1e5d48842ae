// Every text of every house advert, in both languages and in each state it can show, fits the
// box it is laid out in, as the app's own fonts lay it out (SDL_ttf, DejaVu Sans) at the
// reference size and at the default window's half size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "AdsWorld.h"
#include "common/CaseName.h"
#include "platform/adsdk/HouseAdverts.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/sdl/SdlBackend.h"

namespace adsdk::test {
namespace {

// Pixel size a case opens its window at; the same numbers go to the letterbox that turns canvas
// units into pixels.
struct Window {
  int width;
  int height;
};

class AdTextFit : public testing::TestWithParam<Window> {
 protected:
  AdTextFit() {
    // Set before Open, because SDL reads this variable when its video side starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Kept in a field because a fatal gtest assertion cannot be used in a constructor; the test
    // body asserts it first.
    opened = backend.Open({"fit", GetParam().width, GetParam().height});
    backend.Renderer().Text().SetFonts(engine::Resources::Of(world));
    canvas = &world.CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
  }

  // Each text item drawn now lies inside its box, to within a pixel.
  void ExpectAllFit(const std::string& what) {
    engine::DrawList list;
    engine::BuildDrawList(world, list);
    // With no texts the loop below would check nothing and still pass.
    ASSERT_FALSE(list.texts.empty()) << what;
    // Maps canvas units to window pixels, so drawn bounds and box corners are compared in one
    // unit. At 540 x 960 a pixel covers two units of the 1080 x 1920 canvas, so the one-pixel
    // allowance below is two canvas units there.
    const soft::Letterbox box = soft::Letterbox::Fit(world.CanvasSize(), {GetParam().width, GetParam().height},
                                                     {GetParam().width, GetParam().height});
    for (const engine::TextItem& t : list.texts) {
      std::string text;
      for (const auto& r : t.runs) text += r.text;
      const auto drawn = backend.Renderer().Text().Bounds(t, box);
      // Fatal, since the four checks below dereference the result.
      ASSERT_TRUE(drawn) << what << ": '" << text << "' draws nothing (no fonts?)";
      const engine::Vec2 lo = box.ToPixels(t.rect.Min()), hi = box.ToPixels(t.rect.Max());
      EXPECT_GE(drawn->x0, lo.x - 1) << what << ": '" << text << "' overflows its box on the left";
      EXPECT_LE(drawn->x1, hi.x + 1) << what << ": '" << text << "' overflows its box on the right";
      EXPECT_GE(drawn->y0, lo.y - 1) << what << ": '" << text << "' overflows its box at the top";
      EXPECT_LE(drawn->y1, hi.y + 1) << what << ": '" << text << "' overflows its box at the bottom";
    }
  }

  sdl::SdlBackend backend;  // first: the world goes before SDL
  engine::World world{PlatformWith(Options())};
  engine::SceneObject* canvas = nullptr;
  bool opened = false;
};

TEST_P(AdTextFit, EveryAdvertsTextsFitTheirBoxesInBothLanguages) {
  ASSERT_TRUE(opened);
  for (bool russian : {false, true}) {
    const std::string lang = russian ? "ru" : "en";
    for (Network network : {Network::Primary, Network::Secondary}) {
      const std::string who = lang + " " + std::string(Name(network));
      for (int finish = 0; finish < kFinishCount; ++finish) {
        FullScreenParts parts;
        // Built afresh for each finish; parts receives the pointers through which the test changes
        // the advert's state.
        engine::SceneObject& o = BuildInterstitial(*canvas, network, russian, finish, parts);
        ExpectAllFit(who + " interstitial, finish " + std::to_string(finish));
        // Swaps the countdown for the close button by hand, so the closable layout is measured
        // without running out the wait.
        parts.countdown->SetActive(false);
        parts.close->Owner().SetActive(true);
        ExpectAllFit(who + " interstitial, closable");
        o.Destroy();
        world.Step(kFrame);
      }
      FullScreenParts parts;
      engine::SceneObject& o = BuildRewarded(*canvas, network, russian, parts);
      // One two-digit and one single-digit countdown, as the number's width changes the line's
      // length.
      for (int seconds : {15, 9}) {
        parts.status->text = RewardInText(seconds, russian);
        ExpectAllFit(who + " rewarded, " + std::to_string(seconds) + " s left");
      }
      // The earned state changes both the status line and the close label, so both are set before
      // measuring.
      parts.status->text = RewardEarnedText(russian);
      parts.closeLabel->text = CloseText(russian);
      ExpectAllFit(who + " rewarded, earned");
      o.Destroy();
      engine::SceneObject& banner = BuildBanner(*canvas, network, russian);
      ExpectAllFit(who + " banner");
      banner.Destroy();
      world.Step(kFrame);
    }
  }
}

// The lambda names the cases 1080x1920 and 540x960, which keeps to the letters and digits gtest
// accepts in a name.
INSTANTIATE_TEST_SUITE_P(Windows, AdTextFit, testing::Values(Window{1080, 1920}, Window{540, 960}),
                         [](const testing::TestParamInfo<Window>& p) {
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace adsdk::test
