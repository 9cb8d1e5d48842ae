// The lighter screen: the lighter's picture with its components wired to it (drag areas, lid,
// wheel, flame, controller), the torch on a key with the screen lit while it burns, and the
// visible buzz that stands in for the phone's vibration on a desktop.
#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace app {

struct LighterScreenOptions {
  int skin = 0;
};

class GameMode;

// The lighter screen on a canvas of its own, with the progress holders and the back key:
// the lighter alone, as scripted runs and benchmarks play it.
void BuildLighterScreen(engine::World& world, const LighterScreenOptions& options);

// The lighter screen's contents under `parent` (a canvas root or an object stretched over
// one): everything but the progress holders and the back key, which belong to whoever places
// it. The controller is valid while `parent` lives.
GameMode& BuildLighterGroup(engine::SceneObject& parent, const LighterScreenOptions& options);

}  // namespace app
