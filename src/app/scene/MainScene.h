// The whole app in one scene: the start, chooser and lighter screens as three screen groups
// under one canvas, the navigation between them, and above them the rate-us dialog, the
// advert popup, the toast, the loading splash and the first-launch policy panel, with the
// banner at the bottom. Everything is owned by the world.
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace app {

struct MainSceneOptions {
  // The lighter's finish at launch; one the player could not pick (locked or out of range)
  // is refused with a log line and the first finish is shown.
  int skin = 0;
};

void BuildMainScene(engine::World& world, const MainSceneOptions& options);

}  // namespace app
