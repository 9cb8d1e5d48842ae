// The rate-us dialog that scenes place: its template and the opener that copies it on each
// rate-us message. Everything it makes is owned by the world.
#pragma once

#include "app/shell/UxOpener.h"
#include "platform/engine/scene/World.h"

namespace app::ui {

// The template's name, as registered.
inline constexpr const char* kRateUsTemplate = "rateUs";

// Registers the dialog's template and places, in the active scene, a canvas of its own above
// the screens (and below the advert popup's) holding the opener, under which the dialogs are
// made: a dimmed backdrop that dismisses, a panel with a star badge, five stars, localised
// "Not now" and "Rate" buttons, and the feedback form with a one-line field, "Back" and
// "Send". The package name comes from the build settings. Build one per scene.
UxOpener& BuildRateUs(engine::World& world, int sortingOrder = 90);

}  // namespace app::ui
