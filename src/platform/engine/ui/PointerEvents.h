// Pointer events of an object, handed to listener lists: for a component that needs to hear
// presses, releases and clicks on an object other than its own. Leans on the pointer handlers
// and ListenerList.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/core/ListenerList.h"
#include "platform/engine/ui/PointerHandlers.h"

namespace engine {

// The events arrive as the event system sends them to the object (see PointerHandlers.h): a
// release goes to the object the press landed on, a click only when the release lands on it
// too. Listeners are kept while the component lives; the event data is valid during the call.
class PointerEvents : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler {
 public:
  ListenerList<PointerEventData&> onDown;
  ListenerList<PointerEventData&> onUp;
  ListenerList<PointerEventData&> onClick;

  // The relay on `object`, added the first time it is asked for. Valid while the object lives.
  static PointerEvents& On(SceneObject& object);

  void OnPointerDown(PointerEventData& e) override { onDown.Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { onUp.Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { onClick.Invoke(e); }
};

}  // namespace engine
