// Pointer events of an object, relayed as signals: for a component that needs to hear presses,
// releases and clicks on an object other than its own. Leans on the pointer handlers and
// Signal.
#pragma once

#include "platform/engine/core/Signal.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/PointerHandlers.h"

namespace engine {

// The events arrive as the event system sends them to the object (see PointerHandlers.h): a
// release goes to the object the press landed on, a click only when the release lands on it
// too. The signals live as long as the component; the event data is valid during the call.
class PointerEvents : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  Signal<PointerEventData&>& OnDown() { return onDown_; }
  Signal<PointerEventData&>& OnUp() { return onUp_; }
  Signal<PointerEventData&>& OnClick() { return onClick_; }

  // The relay on `object`, added the first time it is asked for. Valid while the object lives.
  static PointerEvents& On(SceneObject& object);

  void OnPointerDown(PointerEventData& e) override { onDown_.Emit(e); }
  void OnPointerUp(PointerEventData& e) override { onUp_.Emit(e); }
  void OnPointerClick(PointerEventData& e) override { onClick_.Emit(e); }

 private:
  SignalSource<PointerEventData&> onDown_{"pointer down"};
  SignalSource<PointerEventData&> onUp_{"pointer up"};
  SignalSource<PointerEventData&> onClick_{"pointer click"};
};

}  // namespace engine
