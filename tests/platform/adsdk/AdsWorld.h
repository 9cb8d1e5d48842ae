// A headless world for the ad stand-ins: the UI fixture (one app canvas, pointer helpers) over
// the real assets, a decoder that answers every sprite with a plain texture of its size, the
// run's AdsOptions (deterministic unless a test says otherwise) and the system language.
// Frames step 1/60 s, so a latency of one second is sixty frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/UiFixture.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/Ads.h"
#include "platform/adsdk/AdsOptions.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/ImageDecoder.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/ScreenRects.h"

namespace adsdk::test {

// Every sprite a grey texture of the size asked for (or 8 x 8).
class PlainDecoder : public engine::ImageDecoder {
 public:
  std::shared_ptr<engine::Texture> Decode(const std::filesystem::path&, engine::Vec2Int size) override {
    return engine::Texture::Solid(size.x > 0 ? size.x : 8, size.y > 0 ? size.y : 8, engine::Color::Hex(0x808080));
  }
};

inline constexpr float kFrame = 1.f / 60.f;

// A config whose answers all come after exactly `seconds`, with full fill and no failures.
inline AdsConfig Quick(float seconds = 0.5f) {
  AdsConfig c;
  for (NetworkConfig* n : {&c.primary, &c.secondary})
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) n->Of(k) = {1, seconds, 0, 0};
  c.initialization = {seconds, 0, 0};
  c.interstitialCloseSeconds = 5;
  c.rewardedSeconds = 15;
  return c;
}

inline AdsOptions Options(AdsConfig config = Quick(), bool deterministic = true, AdsMode mode = AdsMode::Normal) {
  AdsOptions o;
  o.config = std::move(config);
  o.deterministic = deterministic;
  o.mode = mode;
  o.seed = 7;
  return o;
}

inline engine::Platform PlatformWith(const AdsOptions& options) {
  engine::Platform p;
  p.assetRoots = {LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR};
  p.imageDecoder = std::make_shared<PlainDecoder>();
  p.services.Provide(std::make_shared<AdsOptions>(options));
  return p;
}

class AdsWorld : public engine::test::UiFixture {
 protected:
  explicit AdsWorld(AdsOptions options = Options()) : UiFixture(PlatformWith(options)) {}

  // Frames of 1/60 s.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }
  // Steps frames until `done` holds, at most `limit` of them; the frames it took.
  int FramesUntil(const std::function<bool()>& done, int limit = 6000) {
    for (int i = 1; i <= limit; ++i) {
      world.Step(kFrame);
      if (done()) return i;
    }
    return -1;
  }
  void Language(std::string_view code) { device::SystemLanguage::Of(world).Set(code); }

  AdOverlay& Overlay() { return AdOverlay::Of(world); }
  // A point of the canvas (y up) at the centre of `object`'s rect.
  static engine::Vec2 CentreOf(const engine::SceneObject& object) {
    const engine::Vec3 p = object.GetTransform().Position();
    return {p.x, p.y};
  }
  // Taps the centre of the object at `path` under the full-screen advert's root.
  void TapControl(const std::string& path) {
    AdPlayer* player = Overlay().Player();
    ASSERT_NE(player, nullptr) << "no full-screen advert shows";
    engine::SceneObject* control = player->Owner().Find(path);
    ASSERT_NE(control, nullptr) << path;
    Tap(CentreOf(*control));
  }
  engine::SceneObject* Control(const std::string& path) {
    AdPlayer* player = Overlay().Player();
    return player ? player->Owner().Find(path) : nullptr;
  }
};

}  // namespace adsdk::test
