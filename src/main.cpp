// Entry point: parses the flags, opens the SDL backend, sets up the world's store and
// resources, builds the chosen scene and runs the frame loop.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "AppOptions.h"
#include "app/scene/Scenes.h"
#include "platform/adsdk/AdsOptions.h"
#include "platform/device/Devices.h"
#include "platform/device/FileAnalytics.h"
#include "platform/device/Focus.h"
#include "platform/device/Quit.h"
#include "platform/device/SystemLanguage.h"
#include "platform/device/TiltKeys.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/input/MotionSource.h"
#include "platform/engine/render/CachingImageDecoder.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/store/SqliteStore.h"
#include "platform/host/HostLoop.h"
#include "platform/host/StopSignal.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlLocale.h"
#include "platform/sdl/SdlRumble.h"
#include "platform/sdl/SdlScreenSleep.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "soak/MonkeyBackend.h"

int main(int argc, char** argv) {
  const auto startedAt = std::chrono::steady_clock::now();
#ifdef __GLIBC__
  // Rasters are big and short-lived while sprites decode on several threads: a fixed threshold
  // keeps them in their own mappings, returned on free, rather than parked in thread arenas.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  const std::string program = argc > 0 ? argv[0] : "lighter";
  const options::ParseResult parsed = options::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "lighter: %s (try --help)\n", parsed.error.c_str());
    return 2;
  }
  const options::AppOptions& o = *parsed.options;
  if (o.help) {
    std::fputs(options::UsageText(program).c_str(), stdout);
    return 0;
  }

  // Before SDL starts, which then leaves these handlers in place.
  host::StopSignal::Install();

  const std::vector<std::string> scenes = app::SceneNames();
  if (std::find(scenes.begin(), scenes.end(), o.scene) == scenes.end()) {
    std::string names;
    for (const auto& n : scenes) names += (names.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "lighter: --scene: no scene named '%s' (scenes: %s) (try --help)\n", o.scene.c_str(),
                 names.c_str());
    return 2;
  }

  std::optional<engine::InputScript> script;
  if (!o.script.empty()) {
    std::string error;
    script = engine::InputScript::Load(o.script, error);
    if (!script) {
      std::fprintf(stderr, "lighter: --script: %s\n", error.c_str());
      return 2;
    }
  }

  // The soak counts every error line from here on, the scene's build included.
  std::optional<engine::LogCapture> soakLog;
  std::optional<soak::SoakScene> soakScene;
  if (o.monkey > 0) {
    soakScene = soak::FindSoakScene(o.scene);
    if (!soakScene) {
      std::fprintf(stderr, "lighter: --monkey: the soak has no row for the scene '%s'\n", o.scene.c_str());
      return 2;
    }
    soakLog.emplace();
  }

  sdl::SdlBackend backend;  // first: the world below must be gone before SDL shuts down
  if (!backend.Open({"Lighter", o.windowWidth, o.windowHeight})) return 1;

  // Everything the world stands on, filled once.
  engine::Platform platform;
  const std::filesystem::path dataDir = o.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(o.dataDir);
  platform.store = engine::OpenSettingsStore(dataDir);
  platform.assetRoots = {
      o.assetsDir.empty() ? std::filesystem::path(LIGHTER_ASSETS_DIR) : std::filesystem::path(o.assetsDir),
      LIGHTER_GENERATED_DIR};
  // Rasterising the vector art dominates a start; later runs read the rasters back.
  platform.imageDecoder = std::make_shared<engine::CachingImageDecoder>(
      std::make_shared<sdl::SdlImageDecoder>(),
      o.cacheDir.empty() ? engine::DefaultCacheDir() : std::filesystem::path(o.cacheDir),
      engine::CachingImageDecoder::kDefaultSizeCap,
      backend.RendererName() == "software" ? engine::CachingImageDecoder::PixelForm::Premultiplied
                                           : engine::CachingImageDecoder::PixelForm::Straight);
  platform.audioDevice = sdl::SdlAudioDevice::Open();
  platform.services.Provide<engine::MotionSource>(backend.Motion());
  // Without a rumble device the default on-screen shake stays.
  if (std::shared_ptr<device::Vibration> rumble = sdl::SdlRumble::Open()) platform.services.Provide(rumble);
  // The desktop's links, screen sleep and analytics (beside the settings). Focus and quitting
  // come from the host loop, below.
  platform.services.Provide<device::UrlOpener>(std::make_shared<sdl::SdlUrlOpener>());
  platform.services.Provide<device::ScreenSleep>(std::make_shared<sdl::SdlScreenSleep>());
  platform.services.Provide<device::Analytics>(std::make_shared<device::FileAnalytics>(dataDir));
  // The ad stand-ins' mode; a scripted or monkey run is reproducible, ads included.
  auto ads = std::make_shared<adsdk::AdsOptions>();
  ads->mode = adsdk::ParseAdsMode(o.ads).value_or(adsdk::AdsMode::Normal);
  ads->deterministic = !o.script.empty() || o.monkey > 0;
  ads->seed = o.seed;
  platform.services.Provide(ads);
  engine::World world(std::move(platform), o.seed);
  backend.Renderer().Text().SetFonts(engine::Resources::Of(world));

  world.Service<device::TiltKeys>();  // the arrow keys tilt the phone while no sensor speaks
  device::SystemLanguage::Of(world).Set(o.lang.empty() ? sdl::PreferredLanguage() : o.lang);

  app::SceneOptions scene;
  scene.name = o.scene;
  scene.testMode = o.testMode;
  scene.skin = o.skin;
  if (!app::BuildScene(world, scene)) {
    std::fprintf(stderr, "lighter: --scene: the scene '%s' could not be built\n", o.scene.c_str());
    return 1;
  }

  host::RunOptions run;
  run.frames = o.frames;
  run.screenshot = o.screenshot;
  run.dump = o.dump;
  run.startedAt = startedAt;
  run.script = std::move(script);
  std::optional<soak::MonkeyBackend> monkey;
  if (soakScene) {
    run.frames = o.monkey;
    run.fixedStep = true;
    monkey.emplace(backend, world, std::move(*soakScene), o.seed, o.monkey, *soakLog);
  }
  host::HostLoop loop(monkey ? static_cast<host::HostBackend&>(*monkey) : backend, world, std::move(run));
  loop.onFocusChanged = [&world](bool hasFocus) { device::Focus::Of(world).SetWindowFocus(hasFocus); };
  loop.quitRequested = [&world] { return device::Quit::Of(world).Requested(); };
  // Leaving the loop (device::Quit, SIGTERM and SIGINT included) returns here; the world then
  // closes the store.
  const int result = loop.Run();
  if (monkey) return std::max(result, monkey->Finish());
  return result;
}
