// Slider value from the store, and the per-frame watch that stores it back.
#include "app/ui/UxSlider.h"

#include "app/core/UxLookup.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/Timers.h"

namespace app {

void UxSlider::OnCreate() {
  if (!slider) slider = GetComponent<engine::SliderWidget>();
  sliderValue.SetValue(GetWorld().Store().GetFloat(nameSlider, sliderValue.Value()));
  if (engine::SliderWidget* widget = slider.Get()) widget->SetValue(sliderValue.Value());
}

void UxSlider::OnActivate() {
  if (!slider) {
    engine::Log::Error("У слайдера <b>" + Owner().Name() + "</b> нет ползунка");
    return;
  }
  // A widget destroyed meanwhile reads as the last value, so nothing more is reported.
  rx::EveryValueChanged(GetWorld(),
                        [this] {
                          const engine::SliderWidget* widget = slider.Get();
                          return widget ? widget->Value() : sliderValue.Value();
                        })
      .Subscribe([this](float v) {
        GetWorld().Store().SetFloat(nameSlider, v);
        sliderValue.SetValue(v);
      })
      .AddToDeactivation(*this);
}

UxSlider* UxSlider::GetSlider(std::string_view nameObject) {
  return FindNamed(nameObject, &UxSlider::nameSlider, "Слайдера с именем");
}

void UxSlider::Describe(engine::Inspector& out) const {
  out.Add("nameSlider", nameSlider);
  out.Add("sliderValue", sliderValue.Value());
}

}  // namespace app
