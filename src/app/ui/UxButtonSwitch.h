// A button that flips one of the persisted app switches and shows its state by a sprite or by
// dimming its image. Leans on UxPreferences, UxSound, ButtonWidget and rx.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace app {

// Bound to its switch while active; the state lives in the switch, so every switch button of a
// type redraws when any of them (or anyone else) flips it.
class UxButtonSwitch : public engine::Component {
 public:
  enum class ButtonType { sound = 0, camera = 1, vibro = 2, light = 3, music = 4 };

  ButtonType type = ButtonType::sound;
  // Index 0 shows off, index 1 on; with fewer than two the image is dimmed when off.
  std::vector<std::shared_ptr<const engine::Sprite>> spriteList;

  void Describe(engine::Inspector& out) const override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override { dis.Clear(); }

 private:
  // The switch that `type` selects; none for a type outside the table.
  rx::ReactiveProperty<bool>* Switch() const;
  void Show(bool on);

  engine::Ref<engine::ButtonWidget> btn;
  rx::CompositeDisposable dis;
};

}  // namespace app
