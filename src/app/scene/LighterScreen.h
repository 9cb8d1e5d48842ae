// The lighter screen: the lighter's picture with its components wired to it (drag areas, lid,
// wheel, flame, controller), the torch on a key with the screen lit while it burns, and the
// visible buzz that stands in for the phone's vibration on a desktop.
#pragma once

namespace engine {
class World;
}

namespace app {

struct LighterScreenOptions {
  int skin = 0;
};

void BuildLighterScreen(engine::World& world, const LighterScreenOptions& options);

}  // namespace app
