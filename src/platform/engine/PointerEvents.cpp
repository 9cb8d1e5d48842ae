// The relay's get-or-add.
#include "platform/engine/PointerEvents.h"

#include "platform/engine/SceneObject.h"

namespace engine {

// Returns the relay the object already has and adds one only when there is none.
PointerEvents& PointerEvents::On(SceneObject& object) {
  if (auto* relay = object.GetComponent<PointerEvents>()) return *relay;
  return object.AddComponent<PointerEvents>();
}

}  // namespace engine
