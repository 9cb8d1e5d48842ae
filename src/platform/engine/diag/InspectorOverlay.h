// The inspector drawn over the scene: an outline and the name of every active object that
// has a screen rectangle, and a panel with the described state of the object under the
// pointer (and of the parents it covers exactly, such as the button under a label). Leans on ScreenRects and
// Component::Describe; adds to a draw list, owns nothing.
#pragma once

#include "platform/engine/render/DrawList.h"

namespace engine {

class SceneObject;
class World;

// The topmost active object (last in draw order) whose screen rect holds `screenPoint`
// (canvas units, y down); null when none. `drawn` is the frame's list without the overlay.
const SceneObject* InspectedObjectAt(World& world, const DrawList& drawn, Vec2 screenPoint);

// Appends the overlay to `list`, which holds the frame. `pointer` is the engine's pointer
// position (canvas units, y up).
void DrawInspectorOverlay(World& world, DrawList& list, Vec2 pointer);

}  // namespace engine
