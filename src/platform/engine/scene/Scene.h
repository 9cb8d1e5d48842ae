// A loaded scene: a named set of root objects. The world also keeps one persistent scene for
// objects that survive scene loads; template objects belong to no scene at all.
#pragma once

#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  const std::string& Name() const { return name_; }
  bool IsPersistent() const { return persistent_; }
  // Root objects in sibling order; valid until the next structural change.
  const std::vector<SceneObject*>& Roots() const { return roots_; }

 private:
  friend class World;
  friend class SceneObject;
  std::string name_;
  bool persistent_ = false;
  std::vector<SceneObject*> roots_;
};

}  // namespace engine
