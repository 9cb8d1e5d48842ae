// Screens left alone let the host loop sleep: once their entrances are over, nothing asks for
// frames (World::QuietUntil lies ahead), whatever the lighter's extras are set to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/Scenes.h"
#include "platform/adsdk/AdsOptions.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

struct IdleCase {
  const char* what;
  const char* scene;
  std::vector<std::pair<std::string, int>> stored;
};

TEST(SceneIdleTest, AScreenLeftAloneAsksForNoFrames) {
  const std::vector<std::pair<std::string, int>> allExtras = {
      {"BlowEnabled", 1}, {"WaveEnabled", 1}, {"TouchEnabled", 1}, {"BurnTimeEnabled", 1}, {"lidHintDone", 1}};
  const std::vector<std::pair<std::string, int>> noExtras = {
      {"BlowEnabled", 0}, {"WaveEnabled", 0}, {"TouchEnabled", 0}, {"BurnTimeEnabled", 0}, {"lidHintDone", 1}};
  const IdleCase cases[] = {
      // The policy pauses the game clock over the splash, whose spinner then stands still.
      {"first launch: the policy over the splash", "main", {}},
      {"the closed lighter, every extra on", "lighter", allExtras},
      {"the closed lighter, every extra off", "lighter", noExtras},
  };
  for (const IdleCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Platform platform{.assetRoots = {LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR}};
    auto ads = std::make_shared<adsdk::AdsOptions>();
    ads->deterministic = true;
    platform.services.Provide(std::move(ads));
    engine::World world{std::move(platform)};
    for (const auto& [key, value] : c.stored) world.Store().SetInt(key, value);
    world.Service<engine::EventSystem>();
    ASSERT_TRUE(BuildScene(world, {.name = c.scene}));
    world.RunFor(10.f);
    EXPECT_GT(world.QuietUntil() - world.GetClock().realtime, 1.0);
  }
}

}  // namespace
}  // namespace app
