// Entry point: parses the flags, opens the SDL host, sets up the world's store and
// resources, builds the chosen scene and runs the frame loop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/scene/Scenes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"
#include "platform/sdl/CommandLine.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlImageDecoder.h"

namespace {

// Settings live in the data folder. Until the file store lands this is in memory: to switch,
// include "platform/engine/SqliteStore.h" and swap the marked line for the comment after it.
std::unique_ptr<engine::SettingsStore> OpenStore([[maybe_unused]] const std::string& dataDir) {
  return std::make_unique<engine::MemoryStore>();  // SWITCH
  // return engine::OpenSettingsStore(dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(dataDir));
}

}  // namespace

int main(int argc, char** argv) {
  const auto startedAt = std::chrono::steady_clock::now();
  const std::string program = argc > 0 ? argv[0] : "lighter";
  const sdl::ParseResult parsed = sdl::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "lighter: %s (try --help)\n", parsed.error.c_str());
    return 2;
  }
  const sdl::AppOptions& o = *parsed.options;
  if (o.help) {
    std::fputs(sdl::UsageText(program).c_str(), stdout);
    return 0;
  }

  const std::vector<std::string> scenes = app::SceneNames();
  if (std::find(scenes.begin(), scenes.end(), o.scene) == scenes.end()) {
    std::string names;
    for (const auto& n : scenes) names += (names.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "lighter: --scene: no scene named '%s' (scenes: %s) (try --help)\n", o.scene.c_str(),
                 names.c_str());
    return 2;
  }

  sdl::SdlImageDecoder decoder;  // before the world: scene objects may keep it
  engine::World world(o.seed);
  world.SetStore(OpenStore(o.dataDir));
  world.SetResources(std::make_unique<engine::Resources>(std::vector<std::filesystem::path>{
      o.assetsDir.empty() ? std::filesystem::path(LIGHTER_ASSETS_DIR) : std::filesystem::path(o.assetsDir),
      LIGHTER_GENERATED_DIR}));

  sdl::SdlHost host;
  if (!host.Open({"Lighter", o.windowWidth, o.windowHeight})) return 1;

  app::SceneOptions scene;
  scene.name = o.scene;
  scene.lang = o.lang;
  scene.testMode = o.testMode;
  scene.decoder = &decoder;
  if (!app::BuildScene(world, scene)) {
    std::fprintf(stderr, "lighter: --scene: the scene '%s' could not be built\n", o.scene.c_str());
    return 1;
  }

  sdl::RunOptions run;
  run.frames = o.frames;
  run.screenshot = o.screenshot;
  run.startedAt = startedAt;
  return host.Run(world, run);
}
