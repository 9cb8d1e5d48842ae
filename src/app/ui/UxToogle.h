// An animated on/off toggle: a press on its tap area flips it, its knob slides and two captions
// cross-fade; the state is kept in the settings store under the toggle's name, and screens find
// it by name. Leans on the pointer-event relay, rx, the tween layer and the settings store.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/rx/ReactiveProperty.h"

namespace app {

// The state is read from the store once, when the toggle is created, and written on every
// ShowState. A pointer from GetToggle is valid until the end of the frame.
class UxToogle : public engine::Component {
 public:
  // The lookup key, the store key and the id of the toggle's tweens.
  std::string nameToggle;
  // An editor-set value is the default until the toggle has been stored once.
  rx::ReactiveProperty<bool> isOn{false};
  engine::Ref<engine::Image> mainImage;           // the tap area
  engine::Ref<engine::RectTransform> pickerRect;  // the knob
  engine::Vec2 moveXRange{0, 0};                  // the knob's anchored x: x when off, y when on
  float timeAnimation = 0.3f;
  engine::Ref<engine::CanvasGroup> textOnCanvasGroup;
  engine::Ref<engine::CanvasGroup> textOffCanvasGroup;

  // Stores the state and tweens the knob and captions to it (at once when not animated).
  void ShowState(bool on, bool isAnmimation);
  // The toggle with that name, active or inactive; none, with an error in the log, if absent.
  static UxToogle* GetToggle(std::string_view nameObject);

  void Describe(engine::Inspector& out) const override;

 protected:
  void OnCreate() override;
  void OnActivate() override;
};

}  // namespace app
