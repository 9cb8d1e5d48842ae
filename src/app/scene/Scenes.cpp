// The scene table: each name maps to the builder of one scene. Every scene gets pointer
// dispatch; the builders own nothing, the world owns what they make.
#include "app/scene/Scenes.h"

#include <functional>
#include <memory>
#include <utility>

#include "app/progress/ProgressAssets.h"
#include "app/progress/StatsBase.h"
#include "app/scene/Gallery.h"
#include "app/scene/LighterDemo.h"
#include "app/scene/LighterScreen.h"
#include "app/scene/MainScene.h"
#include "app/scene/Shop.h"
#include "app/scene/TestCard.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

using Builder = std::function<void(engine::World&, const SceneOptions&)>;

const std::vector<std::pair<std::string, Builder>>& Table() {
  static const std::vector<std::pair<std::string, Builder>> table = {
      // The whole app: the splash (and the policy on a first launch), the start screen, the
      // chooser and the lighter.
      {"main", [](engine::World& w, const SceneOptions& o) { BuildMainScene(w, {o.skin}); }},
      // The lighter screen alone, with no policy, splash or menus: for scripted runs.
      {"lighter", [](engine::World& w, const SceneOptions& o) { BuildLighterScreen(w, {o.skin}); }},
      {"testcard", [](engine::World& w, const SceneOptions&) { BuildTestCard(w); }},
      // The lighter's picture alone, animated by a demo loop: for judging the look.
      {"lighter-demo", [](engine::World& w, const SceneOptions&) { BuildLighterDemo(w); }},
      // Every toolkit widget on one screen, to see and try each.
      {"gallery", [](engine::World& w, const SceneOptions&) { BuildGallery(w); }},
      // Buying with coins and adverts: lock buttons of every kind, an ad lock, the banner.
      {"shop", [](engine::World& w, const SceneOptions&) { BuildShop(w); }},
  };
  return table;
}

}  // namespace

bool BuildScene(engine::World& world, const SceneOptions& options) {
  for (const auto& [name, build] : Table()) {
    if (name != options.name) continue;
    world.Service<engine::EventSystem>();
    if (options.testMode) {
      // The authors' test flag, for this run only: the asset itself stays as it was written.
      ProgressAssets& assets = ProgressAssets::Of(world);
      auto stats = std::make_shared<StatsBase>(*assets.stats);
      stats->isTestMode = true;
      assets.stats = std::move(stats);
    }
    // Every scene can be switched to by name, with the options this one was started with.
    // Named members, not a structured binding: the browser build's compiler cannot capture one.
    for (const auto& entry : Table()) {
      const auto& buildOther = entry.second;
      SceneOptions otherOptions = options;
      otherOptions.name = entry.first;
      world.RegisterScene(entry.first, [otherOptions, &buildOther](engine::World& w) { buildOther(w, otherOptions); });
    }
    build(world, options);
    return true;
  }
  return false;
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const auto& entry : Table()) names.push_back(entry.first);
  return names;
}

}  // namespace app
