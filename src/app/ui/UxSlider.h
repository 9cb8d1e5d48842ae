// A named slider whose value is kept in the settings store under its name and mirrored into a
// float property. Leans on the engine's slider widget, rx value watches and the settings store.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/rx/ReactiveProperty.h"

namespace app {

// Read from the store once, when created; written whenever the widget's value is reported (once
// per frame at most, and once at each activation). The binding runs one way: writing
// sliderValue does not move the widget. A pointer from GetSlider is valid until the frame ends.
class UxSlider : public engine::Component {
 public:
  std::string nameSlider;
  // Taken from the own object when not set.
  engine::Ref<engine::SliderWidget> slider;
  rx::ReactiveProperty<float> sliderValue{0.f};

  // The slider with that name, active or inactive; none, with an error in the log, if absent.
  static UxSlider* GetSlider(std::string_view nameObject);

  void Describe(engine::Inspector& out) const override;

 protected:
  void OnCreate() override;
  void OnActivate() override;
};

}  // namespace app
