// Interfaces that components implement to hear pointer events, and the hit filter that lets a
// component refuse hits. The event system finds them by dynamic_cast on active, enabled
// components of the hit object and then of its parents (the first object with the kind wins).
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/PointerEventData.h"

namespace engine {

struct PointerDownHandler {
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Sent to the handler chain of the object the press landed on, wherever the release happens.
struct PointerUpHandler {
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Sent only when press and release land on the same click handler object.
struct PointerClickHandler {
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct PointerEnterHandler {
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitHandler {
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct BeginDragHandler {
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct DragHandler {
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

// A component on a hit object may refuse a hit at a point of its rect; the raycast then goes
// on to the objects below.
struct HitFilter {
  virtual ~HitFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 canvasPoint) const = 0;
};

}  // namespace engine
