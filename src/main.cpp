// Entry point: parses the flags, opens the SDL backend, sets up the world's store and
// resources, builds the chosen scene and runs the frame loop.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "AppOptions.h"
#include "app/scene/LighterView.h"
#include "app/scene/Scenes.h"
#include "platform/adsdk/AdsOptions.h"
#include "platform/device/Devices.h"
#include "platform/device/FileAnalytics.h"
#include "platform/device/Focus.h"
#include "platform/device/Quit.h"
#include "platform/device/SystemLanguage.h"
#include "platform/device/TiltKeys.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/audio/HeadlessAudioDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/input/MotionSource.h"
#include "platform/engine/render/CachingImageDecoder.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/store/SqliteStore.h"
#include "platform/host/DeferredAudioDevice.h"
#include "platform/host/HostLoop.h"
#include "platform/host/PrefetchingDecoder.h"
#include "platform/host/StartupTrace.h"
#include "platform/host/StopSignal.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlCapture.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlLocale.h"
#include "platform/sdl/SdlRumble.h"
#include "platform/sdl/SdlScreenSleep.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "soak/MonkeyBackend.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten/html5.h>

#include "platform/web/WebLoop.h"
#include "platform/web/WebServices.h"
#include "platform/web/WebStore.h"
#endif

static_assert(options::kSkinCount == static_cast<int>(app::kLighterSkinCount), "--skin must reach every skin");

namespace {

// The art the scene's first frame draws, as files and sizes, listed by loading it through a
// decoder that only takes note. Empty for scenes that are quick to build anyway.
std::vector<host::PrefetchingDecoder::Request> FirstFrameArt(const std::string& scene, int skin,
                                                             const std::vector<std::filesystem::path>& roots,
                                                             float rasterScale) {
  class Listing : public engine::ImageDecoder {
   public:
    std::shared_ptr<engine::Texture> Decode(const std::filesystem::path& file, engine::Vec2Int size) override {
      std::lock_guard lock(mutex);
      seen.emplace_back(file, size);
      return engine::Texture::Solid(1, 1, engine::Color::White());
    }
    std::mutex mutex;
    std::vector<host::PrefetchingDecoder::Request> seen;
  };
  if (scene != "lighter") return {};
  auto listing = std::make_shared<Listing>();
  engine::Resources resources(roots);
  resources.SetImageDecoder(listing);
  resources.SetRasterScale(rasterScale);
  app::LoadLighterSkinSprites(resources, skin);
  return std::move(listing->seen);
}

unsigned PrefetchThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

#ifdef __EMSCRIPTEN__
// The page's canvas fills the viewport: its size in CSS pixels, and in device pixels for the art.
struct WebCanvasSize {
  int width = 390, height = 844;
  double pixelRatio = 1;
};
WebCanvasSize WebCanvas() {
  WebCanvasSize size;
  double w = 0, h = 0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w >= 1 && h >= 1) {
    size.width = static_cast<int>(w);
    size.height = static_cast<int>(h);
  }
  size.pixelRatio = std::max(1.0, emscripten_get_device_pixel_ratio());
  return size;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const auto startedAt = std::chrono::steady_clock::now();
  host::StartupTrace::Mark("main");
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
#ifdef __EMSCRIPTEN__
  options::AppOptions webOptions = *parsed.options;
  const WebCanvasSize canvas = WebCanvas();
  webOptions.windowWidth = canvas.width;
  webOptions.windowHeight = canvas.height;
  const options::AppOptions& o = webOptions;
#else
  const options::AppOptions& o = *parsed.options;
#endif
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

#ifdef __EMSCRIPTEN__
  const std::filesystem::path defaultDataDir = web::kWebDataDir;
  // Rasters kept in the page's memory only: IndexedDB would load them all before every start.
  const std::filesystem::path defaultCacheDir = "/tmp/lighter-cache";
  constexpr std::uintmax_t rasterCacheCap = 16u << 20;
#else
  const std::filesystem::path defaultDataDir = engine::DefaultDataDir();
  const std::filesystem::path defaultCacheDir = engine::DefaultCacheDir();
  constexpr std::uintmax_t rasterCacheCap = engine::CachingImageDecoder::kDefaultSizeCap;
#endif
  const std::filesystem::path dataDir = o.dataDir.empty() ? defaultDataDir : std::filesystem::path(o.dataDir);
  const std::vector<std::filesystem::path> assetRoots = {
      o.assetsDir.empty() ? std::filesystem::path(LIGHTER_ASSETS_DIR) : std::filesystem::path(o.assetsDir),
      LIGHTER_GENERATED_DIR};
  const std::filesystem::path cacheDir = o.cacheDir.empty() ? defaultCacheDir : std::filesystem::path(o.cacheDir);
  // Rasterising the vector art dominates a start; later runs read the rasters back.
  const auto makeDecoder = [&](engine::CachingImageDecoder::PixelForm form) {
    return std::make_shared<engine::CachingImageDecoder>(std::make_shared<sdl::SdlImageDecoder>(), cacheDir,
                                                         rasterCacheCap, form);
  };

  // Opening the window is mostly waiting on the display: the settings and, where the pixel
  // form is known beforehand, the first frame's art are made on other threads meanwhile.
#ifdef __EMSCRIPTEN__
  // One thread in a browser: the store opens here, in the folder the page has read back.
  std::future<std::unique_ptr<engine::SettingsStore>> storeOpening =
      std::async(std::launch::deferred, [&dataDir] { return web::SavedToBrowser(engine::OpenSettingsStore(dataDir)); });
  const float pixelRatio = static_cast<float>(canvas.pixelRatio);
#else
  std::future<std::unique_ptr<engine::SettingsStore>> storeOpening =
      std::async(std::launch::async, [&dataDir] { return engine::OpenSettingsStore(dataDir); });
  const float pixelRatio = 1.f;
#endif
  // Sprites are decoded at the size the window shows them: the canvas, letterboxed into it.
  const float rasterScale =
      pixelRatio * std::min(static_cast<float>(o.windowWidth) / 1080.f, static_cast<float>(o.windowHeight) / 1920.f);
  std::shared_ptr<host::PrefetchingDecoder> prefetch;
  std::thread listing;
  if (sdl::SdlBackend::SoftwareRendererAhead()) {
    prefetch =
        std::make_shared<host::PrefetchingDecoder>(makeDecoder(engine::CachingImageDecoder::PixelForm::Premultiplied));
    listing = std::thread([&] {
      try {
        prefetch->Prefetch(FirstFrameArt(o.scene, o.skin, assetRoots, rasterScale), PrefetchThreads());
      } catch (...) {
        engine::Log::Thrown("start-up: prefetching the first frame's art");  // the scene decodes it itself
      }
    });
  }
  host::StartupTrace::Mark("prefetch started");

  sdl::SdlBackend backend;  // first: the world below must be gone before SDL shuts down
  const bool opened = backend.Open({"Lighter", o.windowWidth, o.windowHeight});
  host::StartupTrace::Mark("backend open");
  if (listing.joinable()) listing.join();
  if (!opened) return 1;

  // Everything the world stands on, filled once.
  engine::Platform platform;
  platform.store = storeOpening.get();
  host::StartupTrace::Mark("settings store");
  platform.assetRoots = assetRoots;
  const bool software = backend.RendererName() == "software";
  if (prefetch && !software) {
    // Guessed wrong: those pixels are in a form this renderer does not draw.
    prefetch->Finish();
    prefetch.reset();
  }
  if (prefetch)
    platform.imageDecoder = prefetch;
  else
    platform.imageDecoder = makeDecoder(software ? engine::CachingImageDecoder::PixelForm::Premultiplied
                                                 : engine::CachingImageDecoder::PixelForm::Straight);
  // Sound, motion and vibration are opened once the first frame is shown (below); a sound
  // played before then opens the device at once.
  auto audio = std::make_shared<host::DeferredAudioDevice>([] { return sdl::SdlAudioDevice::Open(); },
                                                           sdl::SdlAudioDevice::ReadClip);
  platform.audioDevice = audio;
  // The microphone: nothing is opened until a component asks (the breath on a lit flame).
  platform.services.Provide<engine::CaptureDevice>(std::make_shared<sdl::SdlCapture>());
  platform.services.Provide<engine::MotionSource>(backend.Motion());
  // The desktop's links, screen sleep and analytics (beside the settings). Focus and quitting
  // come from the host loop, below.
  // A scripted, monkey or --no-links run only logs its links: nothing opens on the desktop.
  if (o.noLinks || !o.script.empty() || o.monkey > 0)
    platform.services.Provide<device::UrlOpener>(std::make_shared<device::RecordingUrlOpener>());
  else
    platform.services.Provide<device::UrlOpener>(std::make_shared<sdl::SdlUrlOpener>());
  platform.services.Provide<device::ScreenSleep>(std::make_shared<sdl::SdlScreenSleep>());
  platform.services.Provide<device::Analytics>(std::make_shared<device::FileAnalytics>(dataDir));
  // The ad stand-ins' mode; a scripted or monkey run is reproducible, ads included.
  auto ads = std::make_shared<adsdk::AdsOptions>();
  ads->mode = adsdk::ParseAdsMode(o.ads).value_or(adsdk::AdsMode::Normal);
  ads->deterministic = !o.script.empty() || o.monkey > 0;
  ads->seed = o.seed;
  platform.services.Provide(ads);
#ifdef __EMSCRIPTEN__
  web::ProvideWebServices(platform);  // the browser's own, over the desktop's
#endif
  host::StartupTrace::Mark("services");
  engine::World world(std::move(platform), o.seed);
  engine::Resources::Of(world).SetRasterScale(rasterScale);
  audio->SetFallback(std::make_shared<engine::HeadlessAudioDevice>(world.GetClock()));
  host::StartupTrace::Mark("world");
  backend.Renderer().Text().SetFonts(engine::Resources::Of(world));
  host::StartupTrace::Mark("fonts");

  world.Service<device::TiltKeys>();  // the arrow keys tilt the phone while no sensor speaks
  device::SystemLanguage::Of(world).Set(o.lang.empty() ? sdl::PreferredLanguage() : o.lang);
#ifdef __EMSCRIPTEN__
  web::AttachWebServices(world);
#endif
  host::StartupTrace::Mark("language");

  app::SceneOptions scene;
  scene.name = o.scene;
  scene.testMode = o.testMode;
  scene.skin = o.skin;
  if (!app::BuildScene(world, scene)) {
    std::fprintf(stderr, "lighter: --scene: the scene '%s' could not be built\n", o.scene.c_str());
    return 1;
  }
  if (prefetch) prefetch->Finish();  // what the scene did not ask for is not kept
  host::StartupTrace::Mark("scene");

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
  loop.afterFirstFrame = [&] {
    audio->Open();
#ifndef __EMSCRIPTEN__
    // In a browser the page's motion and vibration are already in place.
    backend.OpenMotion();
    // Without a rumble device the on-screen shake stays.
    if (std::shared_ptr<device::Vibration> rumble = sdl::SdlRumble::Open())
      device::Devices::Of(world).vibration = rumble;
#endif
    host::StartupTrace::Mark("sound, motion and vibration");
  };
  loop.quitRequested = [&world, &monkey, &o] {
    device::Quit& quit = device::Quit::Of(world);
    if (!quit.Requested() || !monkey) return quit.Requested();
    // The soak plays on: the app asked to quit (the back key on the start screen), so it starts
    // afresh, as a player would open it again.
    quit.Withdraw();
    std::fprintf(stderr, "soak: the app quit; its scene starts again\n");
    world.LoadScene(o.scene);
    return false;
  };
#ifdef __EMSCRIPTEN__
  // A quit never reaches the loop here: the page's services take it over within the frame.
  web::RunInBrowser(loop, [] { return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE; });
#endif
  // Leaving the loop (device::Quit, SIGTERM and SIGINT included) returns here; the world then
  // closes the store.
  const int result = loop.Run();
  if (monkey) return std::max(result, monkey->Finish());
  return result;
}
