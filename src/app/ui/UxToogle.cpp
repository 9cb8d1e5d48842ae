// Toggle state from the store, the press that flips it, and its tweens.
#include "app/ui/UxToogle.h"

#include "app/core/UxLookup.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/tween/WidgetTweens.h"

namespace app {

// Stored as 1 or 0, and anything above 0 reads as on. The current value goes in as the default, so
// with nothing stored isOn keeps what it had.
void UxToogle::OnCreate() { isOn.SetValue(GetWorld().Store().GetInt(nameToggle, isOn.Value() ? 1 : 0) > 0); }

void UxToogle::OnActivate() {
  if (engine::Image* area = mainImage.Get()) {
    auto& events = engine::PointerEvents::On(area->Owner());
    // The press flips it, not the click.
    rx::Subscription(events.OnDown().Connect([this](engine::PointerEventData&) {
      // Only flips the property; the subscription below stores the state and starts the tweens, so
      // code that sets isOn gets the same result as a press.
      isOn.SetValue(!isOn.Value());
    })).AddToDeactivation(*this);
  } else {
    engine::Log::Error("У переключателя <b>" + Owner().Name() + "</b> не задана область нажатия");
  }
  // Made even without a tap area, so such a toggle still follows isOn when code changes it.
  isOn.Subscribe([this](bool on) { ShowState(on, true); }).AddToDeactivation(*this);
}

void UxToogle::ShowState(bool on, bool isAnmimation) {
  // Stored before any widget is touched, so the state is kept even if the knob or captions are not
  // set.
  GetWorld().Store().SetInt(nameToggle, on ? 1 : 0);
  const float duration = isAnmimation ? timeAnimation : 0.f;
  // Running tweens are left alone: the newest writes last each frame.
  if (engine::RectTransform* knob = pickerRect.Get())
    tween::AnchoredX(*knob, on ? moveXRange.y : moveXRange.x, duration).SetId(nameToggle);
  // The two captions get opposite targets: on fades this one to 1 and the other to 0, off the
  // reverse.
  if (engine::CanvasGroup* caption = textOnCanvasGroup.Get())
    tween::Fade(*caption, on ? 1.f : 0.f, duration).SetId(nameToggle);
  if (engine::CanvasGroup* caption = textOffCanvasGroup.Get())
    tween::Fade(*caption, on ? 0.f : 1.f, duration).SetId(nameToggle);
}

UxToogle* UxToogle::GetToggle(std::string_view nameObject) {
  return FindNamed(nameObject, &UxToogle::nameToggle, "Переключателя с именем");
}

void UxToogle::Describe(engine::Inspector& out) const {
  out.Add("nameToggle", nameToggle);
  out.Add("isOn", isOn.Value());
}

}  // namespace app
