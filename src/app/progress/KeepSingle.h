// The rule of the components with one live instance per process: the live one survives scene
// loads, any other copy destroys its object.
#pragma once

#include "platform/engine/scene/World.h"

namespace app {

// True when `self` is `live` and was made persistent; otherwise its object is destroyed.
inline bool KeepSingle(engine::Component& self, const engine::Component* live) {
  engine::World& world = self.GetWorld();
  if (live != &self) {
    world.Destroy(self.Owner());
    return false;
  }
  engine::SceneObject* root = &self.Owner();
  while (root->Parent()) root = root->Parent();
  world.MakePersistent(*root);
  return true;
}

}  // namespace app
