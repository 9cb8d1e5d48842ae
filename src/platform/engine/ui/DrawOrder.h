// The order in which the scene draws and, reversed, takes pointer hits: root objects ranked
// by the sorting order of their canvas (0 without one), then scene order (active scene, then
// persistent), parents before children, siblings in order. Leans on Canvas and CanvasGroup; shared by the renderer and
// the event system.
#pragma once

#include <functional>

#include "platform/engine/ui/CanvasGroup.h"

namespace engine {

class SceneObject;
class World;

// Calls `visit` for every object active in the hierarchy, in draw order, with the combined
// state of the canvas groups above it (its own included). The object reference is valid for
// the call; `visit` must not add, remove or reparent objects.
void VisitInDrawOrder(World& world, const std::function<void(SceneObject&, const GroupState&)>& visit);

}  // namespace engine
