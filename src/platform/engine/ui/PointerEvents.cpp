// The relay's get-or-add.
#include "platform/engine/ui/PointerEvents.h"

#include "platform/engine/scene/SceneObject.h"

namespace engine {

// Looks for an existing relay before adding one, so repeat callers on an object share its signals.
PointerEvents& PointerEvents::On(SceneObject& object) {
  if (auto* relay = object.GetComponent<PointerEvents>()) return *relay;
  return object.AddComponent<PointerEvents>();
}

}  // namespace engine
