// Pointer-event dispatch: a world service that, early in each frame, raycasts the input's
// pointer events over the UI and sends down, up, click, enter, exit and drag events to the
// handler components of the objects hit. Leans on DrawOrder, CanvasGroup, RectTransform and
// PointerHandlers.h. Get it with world.Service<EventSystem>(); it dispatches from then on.
#pragma once

#include <map>

#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Signal.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/ui/PointerHandlers.h"

namespace engine {

class World;

class EventSystem {
 public:
  explicit EventSystem(World& world);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // Distance in canvas units a pressed pointer must move beyond before a drag begins.
  float dragThreshold = 10;

  struct Hit {
    SceneObject* object = nullptr;  // topmost graphic's object that takes the hit, or null
    bool deliver = false;           // false when a non-interactable group absorbs the hit
  };
  // Raycasts graphics that are raycast targets, topmost first in draw order. Objects under a
  // group that does not block raycasts are passed through; a hit filter on an object may
  // refuse the point, and the objects below are tried. The pointer is valid this frame.
  Hit Raycast(Vec2 canvasPoint);
  // Whether a press at the point would be someone's: a press, click or drag handler on the hit
  // object or a parent of it, or a non-interactable group that swallows it.
  bool PressTaken(Vec2 canvasPoint);

  // Dispatches this frame's pointer events; the frame hook calls it.
  void ProcessFrame();

  bool IsPointerDown(int pointerId) const;
  bool IsDragging(int pointerId) const;

 private:
  struct PointerState {
    bool down = false;
    bool dragging = false;
    Vec2 pressPosition{0, 0};
    Vec2 lastPosition{0, 0};
    Ref<SceneObject> pressHit;  // the deliverable object the press landed on
    Ref<SceneObject> clickTarget;
    Ref<SceneObject> dragTarget;
    Ref<SceneObject> hovered;  // current enter/exit handler object
  };

  void OnDown(PointerState& st, Vec2 p, int id);
  void OnMove(PointerState& st, Vec2 p, int id);
  void OnUp(PointerState& st, Vec2 p, int id);
  PointerEventData MakeData(const PointerState& st, Vec2 p, int id, SceneObject* hit) const;
  void UpdateHover(PointerState& st, SceneObject* hit, PointerEventData& e);
  void EndDrag(PointerState& st, PointerEventData& e);

  World& world_;
  std::map<int, PointerState> pointers_;
  Connection hook_;
};

}  // namespace engine
