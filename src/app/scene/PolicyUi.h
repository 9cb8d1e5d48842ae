// The first-launch policy panel that scenes place: the panel's template and the acceptance
// component on a canvas of its own above every screen. Everything it makes is owned by the
// world; the reference it returns is valid while the component lives.
#pragma once

#include "app/shell/PolicyAccept.h"
#include "platform/engine/scene/World.h"

namespace app::ui {

// The template's name; a scene may instantiate it itself.
inline constexpr const char* kPolicyTemplate = "policyPanel";

// Registers the panel's template (once per world): a dimmed backdrop that takes every tap, a
// card with the title, a short text, a link that opens the policy document, the acceptance
// switch with its caption, and the confirm button where a hint stands while the switch is off.
// Then places PolicyAccept on a canvas root above the popups and toasts (`sortingOrder`), which
// opens the panel before the first frame unless the policy was accepted already.
PolicyAccept& BuildPolicyPanel(engine::World& world, int sortingOrder = 120);

}  // namespace app::ui
