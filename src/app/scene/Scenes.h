// The scenes the app can show, built by name into a world. main.cpp calls BuildScene with
// the name from --scene; the world owns everything a builder creates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}  // namespace engine

namespace app {

struct SceneOptions {
  std::string name = "main";
  bool testMode = false;
  int skin = 0;  // the lighter's skin, an index of LighterSkins()
};

// Builds the named scene into `world`; false (and nothing built) for an unknown name.
bool BuildScene(engine::World& world, const SceneOptions& options);
// Names BuildScene accepts, for messages.
std::vector<std::string> SceneNames();

}  // namespace app
