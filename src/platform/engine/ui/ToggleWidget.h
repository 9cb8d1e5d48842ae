// The engine's on/off toggle: a click flips it while interactable, its value-changed signal
// tells each change, and a graphic of its own (or a built-in mark) shows while it is on.
// Leans on the event system's clicks, CanvasGroup for group interactability, DrawLocalRect and
// Signal.
#pragma once

#include <memory>

#include "platform/engine/core/Signal.h"
#include "platform/engine/render/Graphic.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/PointerHandlers.h"

namespace engine {

class ToggleWidget : public Graphic, public PointerClickHandler {
 public:
  bool interactable = true;
  // The box, drawn over the object's rect in `color`; none draws a plain rect.
  std::shared_ptr<const Sprite> sprite;
  // Shown while on and hidden while off (its enabled flag follows the state). When none is
  // set the toggle draws a mark of its own, inset in its box, in `markColor`.
  Ref<Graphic> graphic;
  Color markColor = Color::Hex(0x2F80ED);
  // Emitted with the new state after every change, to handlers in connection order (see
  // Signal.h). Valid while the toggle lives.
  Signal<bool>& OnValueChanged() { return onValueChanged_; }

  bool IsOn() const { return isOn_; }
  // Changes the state; OnValueChanged tells it only when it differs from the current one.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // The toggle's own flag and that of the canvas groups above it.
  bool IsInteractable() const;

  void Draw(DrawList& list, const DrawContext& ctx) const override;
  bool IsRaycastTarget() const override { return true; }
  void Describe(Inspector& out) const override;
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnActivate() override { ShowGraphic(); }

 private:
  void ShowGraphic();
  bool isOn_ = false;
  SignalSource<bool> onValueChanged_{"toggle value changed"};
};

}  // namespace engine
