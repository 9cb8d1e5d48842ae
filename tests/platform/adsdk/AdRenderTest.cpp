// The adverts as the window shows them: rendered by the SDL backend (the offscreen driver and
// the software renderer, the app's own path) from the real art, saved as PNGs under the build
// tree (ads-render/) and checked where a person would look: the banner strips of the two
// networks, the full-screen adverts' backdrops, the rewarded advert's progress bar.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AdsWorld.h"
#include "Recorder.h"
#include "platform/adsdk/StandInSecondary.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"

namespace adsdk::test {
namespace {

struct Pixel {
  int r, g, b;
  int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

class AdRender : public testing::Test {
 protected:
  static engine::Platform MakePlatform() {
    engine::Platform p = PlatformWith(Options());
    p.imageDecoder = std::make_shared<sdl::SdlImageDecoder>();
    return p;
  }

  AdRender() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    opened = backend.Open({"ads", 540, 960});
    backend.Renderer().Text().SetFonts(engine::Resources::Of(world));
    // The app below: a plain dark screen.
    engine::SceneObject& canvas = world.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& screen = world.CreateObject("screen", &canvas);
    screen.AddComponent<engine::RectTransform>().Stretch();
    screen.AddComponent<engine::Image>().color = engine::Color::Hex(0x202020);
    std::filesystem::create_directories(dir);
  }
  ~AdRender() override {
    if (shot) SDL_FreeSurface(shot);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }

  // Draws the frame, saves it as `name`.png and reads it back.
  void Render(const std::string& name) {
    engine::DrawList list;
    engine::BuildDrawList(world, list);
    backend.Draw(list, true);
    const std::filesystem::path file = dir / (name + ".png");
    ASSERT_TRUE(backend.SaveScreenshot(file));
    backend.Present();
    if (shot) SDL_FreeSurface(shot);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  // The rendered pixel at a canvas point (y down).
  Pixel At(float x, float y) const {
    const int px = static_cast<int>(x / 2), py = static_cast<int>(y / 2);
    const auto* p = static_cast<const Uint8*>(shot->pixels) + py * shot->pitch + px * 4;
    return {p[0], p[1], p[2]};
  }

  void ShowFullScreen(const std::string& placement) {
    SecondarySdk& sdk = Secondary(world);
    sdk.Initialize("1234567", false, listener);
    Frames(30);
    sdk.Load(placement, listener);
    Frames(30);
    sdk.Show(placement, listener);
    Frames(1);
    ASSERT_TRUE(AdOverlay::Of(world).FullScreenShowing());
  }

  sdl::SdlBackend backend;  // first: the world goes before SDL
  engine::World world{MakePlatform()};
  Notes notes{world};
  std::shared_ptr<SecondaryRecorder> listener = std::make_shared<SecondaryRecorder>(notes);
  const std::filesystem::path dir = std::filesystem::path(LIGHTER_BINARY_DIR) / "ads-render";
  SDL_Surface* shot = nullptr;
  bool opened = false;
};

TEST_F(AdRender, ThePrimaryBannerIsADarkStripAcrossTheBottomAndTheSecondaryALightCard) {
  ASSERT_TRUE(opened);
  AdOverlay& overlay = AdOverlay::Of(world);
  overlay.ShowBanner(Network::Primary, PlaceOf(AdPosition::Bottom));
  Frames(1);
  Render("banner_primary");
  EXPECT_LT(At(540, 1910).Luma(), 70) << "the strip's dark ground";
  EXPECT_LT(At(20, 1910).Luma(), 70) << "edge to edge";
  const Pixel action = At(838, 1840);
  EXPECT_GT(action.r, 200);
  EXPECT_LT(action.b, 110) << "the amber call to action";
  EXPECT_EQ(At(540, 1700).Luma(), 0x20) << "the app above the strip is untouched";

  overlay.HideBanner(Network::Primary);
  overlay.ShowBanner(Network::Secondary, PlaceOf(BannerPosition::BottomCenter));
  Frames(1);
  Render("banner_secondary");
  EXPECT_GT(At(540, 1905).Luma(), 180) << "the card's light ground";
  EXPECT_EQ(At(20, 1910).Luma(), 0x20) << "narrower than the canvas: the app shows beside it";
  const Pixel install = At(792, 1847);
  EXPECT_GT(install.b, 180);
  EXPECT_LT(install.r, 120) << "the blue call to action";
}

TEST_F(AdRender, AFullScreenAdvertCoversTheWholeCanvasInItsNetworksColours) {
  ASSERT_TRUE(opened);
  ShowFullScreen("Android_Interstitial");
  Frames(5 * 60);
  Render("interstitial_secondary");
  for (engine::Vec2 p : {engine::Vec2{10, 960}, engine::Vec2{1070, 1500}, engine::Vec2{540, 200}}) {
    const Pixel px = At(p.x, p.y);
    EXPECT_GT(px.b, px.r) << "the secondary's cool backdrop at " << p.x << ", " << p.y;
  }
  EXPECT_GT(At(984, 114).Luma(), 200) << "the close cross";
}

TEST_F(AdRender, TheRewardedAdvertsBarFillsWithItsCountdown) {
  ASSERT_TRUE(opened);
  ShowFullScreen("Android_Rewarded");
  Frames(450);
  Render("rewarded_secondary");
  const Pixel filled = At(200, 1601), empty = At(900, 1601);
  EXPECT_GT(filled.b, 200) << "the accent fill, half way";
  EXPECT_LT(empty.Luma(), 110) << "the track beyond it";
}

}  // namespace
}  // namespace adsdk::test
