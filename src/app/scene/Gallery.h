// The toolkit gallery: one screen that shows each of the app's UI widgets live, so each can be
// seen and tried with the pointer. Leans on the toolkit in app/ui and the UiBuild helpers.
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace app {

// Builds the gallery into `world`; the world owns everything made. Names the tests and the
// end-to-end scripts find things by: buttons "hold", "toast", "pad", "padClose", "coins" and
// "round"; toggle "galleryToggle"; slider "gallerySlider"; text value "galleryCoins".
void BuildGallery(engine::World& world);

}  // namespace app
