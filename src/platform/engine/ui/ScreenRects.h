// Where objects sit on screen, the way a screenshot shows them: canvas units, origin at the
// top left, y down. Objects with a rect (a canvas or a rect transform) are placed by the
// rect's world corners; the rest by the bounds of what they drew into a given draw list.
#pragma once

#include <optional>
#include <unordered_map>

#include "platform/engine/render/DrawList.h"

namespace engine {

class SceneObject;

class ScreenRects {
 public:
  // Reads `drawn` once and keeps nothing of it.
  explicit ScreenRects(const DrawList& drawn);

  // The bounding box of the object's rect corners, else of what it drew; none otherwise.
  std::optional<Rect> Of(const SceneObject& object) const;
  // The bounding box of the rect's world corners alone; none without a canvas or rect transform.
  static std::optional<Rect> OfRect(const SceneObject& object);

 private:
  std::unordered_map<const SceneObject*, Rect> drawn_;
};

}  // namespace engine
