// The loading panel in the house look: a dark full-screen cover with the app's icon, a
// "Loading" caption, a spinner of sparks and a bar that fills from the left. Built inactive;
// LoadScreen::Load shows it.
#pragma once

#include <string_view>

namespace engine {
class World;
}  // namespace engine

namespace app {
class LoadScreen;
}  // namespace app

namespace app::ui {

// How long a switch between the demonstration scenes keeps the bar running.
inline constexpr float kSceneSwitchSeconds = 1.2f;

// Builds the panel as a root of the active scene, above the popup and the toast; the bar is
// the image named "loadBar", the spinner the object "spinner".
LoadScreen& BuildLoadScreen(engine::World& world, int sortingOrder = 200);

// Switches to `scene` through the loading panel; logged, and nothing happens, when there is
// no panel.
void SwitchScene(std::string_view scene);

// The back key of a demonstration scene switches to `scene` (once; the advert popup keeps the
// key while it is open).
void BackKeySwitchesTo(engine::World& world, std::string scene);

}  // namespace app::ui
