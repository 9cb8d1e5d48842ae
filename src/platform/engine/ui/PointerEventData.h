// What a pointer handler is told about one pointer event. Filled by the event system; the
// object pointers are valid during the handler call only (objects are destroyed at frame end).
#pragma once

#include "platform/engine/core/Math.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};                   // canvas units, y up
  Vec2 pressPosition{0, 0};              // where this pointer went down
  Vec2 delta{0, 0};                      // movement since the previous event of this pointer
  SceneObject* hitObject = nullptr;      // topmost object under the pointer now
  SceneObject* pressedObject = nullptr;  // object the press landed on (its hit object)
  SceneObject* draggedObject = nullptr;  // object receiving drag events
  bool dragging = false;
};

}  // namespace engine
