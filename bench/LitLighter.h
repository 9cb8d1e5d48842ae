// What the frame benches share: an offscreen SDL host at a phone's shape, the assets with the
// real decoder, and the lighter open and lit with the wheel struck every frame so sparks keep
// flying, optionally under the ads controller's banner.
#pragma once

#include <cstdlib>
#include <memory>

#include "app/ads/AdsController.h"
#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/RoundSpin.h"
#include "app/scene/LighterScreen.h"
#include "platform/adsdk/AdsOptions.h"
#include "platform/engine/audio/CaptureDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"

namespace bench {

inline constexpr float kDt = 1.f / 60.f;

inline std::unique_ptr<sdl::SdlBackend> OpenHost(int width) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Log::SetQuiet(true);
  auto host = std::make_unique<sdl::SdlBackend>();
  if (!host->Open({"bench", width, width * 16 / 9})) return nullptr;
  host->UpdateLetterbox({1080, 1920});
  host->Renderer().Text().SetFonts(engine::Resources({LIGHTER_GENERATED_DIR}));
  return host;
}

// The ad networks count their latencies in frames, so a banner is up after the same frames
// every run.
inline engine::Platform Assets(std::shared_ptr<engine::CaptureDevice> mic = {}) {
  engine::Platform platform{.assetRoots = {LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR},
                            .imageDecoder = std::make_shared<sdl::SdlImageDecoder>()};
  auto ads = std::make_shared<adsdk::AdsOptions>();
  ads->deterministic = true;
  platform.services.Provide(std::move(ads));
  if (mic) platform.services.Provide(std::move(mic));
  return platform;
}

struct LitLighter {
  engine::World world;
  app::RoundSpin* wheel = nullptr;
  // `banner`: with the ads controller, whose banner is on screen once the warm-up is over.
  // `mic`: the world's microphone. `windowWidth`: the phone-shaped window it is drawn in,
  // whose size the sprites are decoded at, as the app does.
  explicit LitLighter(bool banner = false, std::shared_ptr<engine::CaptureDevice> mic = {}, int windowWidth = 720)
      : world(Assets(std::move(mic))) {
    engine::Resources::Of(world).SetRasterScale(static_cast<float>(windowWidth) / 1080.f);
    world.Service<engine::EventSystem>();
    app::BuildLighterScreen(world, {});
    if (banner) {
      world.Store().SetInt("first_launch", 1);
      app::Ads::AddAdsController(world);
    }
    world.Step(kDt);
    world.FindFirst<app::CoverLighter>(false)->openCover.SetValue(1);
    world.FindFirst<app::Flame>(false)->isOn.SetValue(true);
    wheel = world.FindFirst<app::RoundSpin>(false);
    for (int i = 0; i < (banner ? 240 : 60); ++i) Frame();
  }
  void Frame() {
    wheel->WheelStep(-20);
    world.Step(kDt);
  }
  // A frame as the app shows it: stepped, listed, drawn (what changed, or all) and presented.
  void Show(sdl::SdlBackend& host, engine::DrawList& list, bool repaintAll = false) {
    Frame();
    engine::BuildDrawList(world, list);
    host.Draw(list, repaintAll);
    host.Present();
  }
};

}  // namespace bench
