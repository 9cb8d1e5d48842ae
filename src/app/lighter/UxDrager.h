// Drag tracking of one scene object, reduced here to the two reactive positions that the flint
// wheel reads: where the dragged transform stood at the previous and at the latest drag event.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/rx/ReactiveProperty.h"

namespace app {

class UxDrager : public engine::Component {
 public:
  rx::ReactiveProperty<engine::Vec3> lastDragPos;
  rx::ReactiveProperty<engine::Vec3> currentDragPos;
};

}  // namespace app
