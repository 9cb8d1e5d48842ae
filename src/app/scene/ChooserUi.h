// The chooser screen's contents: a grid of the lighter's finishes as lock buttons
// ("choose_skin", one per skin, with its lock and price from the catalogue), the sound, screen
// sleep and vibration switches, the lighter's four extras' switches, the coin balance, the back button and the "choose"
// button that follows the selected finish. Everything is owned by the world.
#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace app {
class ChooseScreen;
}  // namespace app

namespace app::ui {

// Builds the screen under `group` (an object stretched over the canvas) and returns the
// chooser component placed on it.
ChooseScreen& BuildChooser(engine::SceneObject& group);

}  // namespace app::ui
