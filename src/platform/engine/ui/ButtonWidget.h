// The engine's button: tints a target graphic by state (normal, highlighted, pressed,
// disabled) and emits OnClick on a click while interactable. Leans on the event system's
// pointer events, CanvasGroup for group interactability and Signal.
#pragma once

#include <set>

#include "platform/engine/core/Signal.h"
#include "platform/engine/render/Graphic.h"
#include "platform/engine/ui/PointerHandlers.h"

namespace engine {

class ButtonWidget : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler {
 public:
  // Frames only while its tint fades towards the state's colour.
  bool NeedsFrames() const override;
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  // The graphic tinted by state; empty: the first graphic on the button's own object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color highlightedColor = Color::Hex(0xF5F5F5);
  Color pressedColor = Color::Hex(0xC8C8C8);
  Color disabledColor = Color::Hex(0xC8C8C8, 0.5f);
  // Seconds of real time to fade between state tints; 0 switches at once.
  float fadeDuration = 0.1f;

  // Emitted on each click while interactable; handlers are called in connection order (see
  // Signal.h). Valid while the button lives.
  Signal<>& OnClick() { return onClick_; }

  // The button's own flag and that of the canvas groups above it.
  bool IsInteractable() const;
  State CurrentState() const;
  Graphic* TargetGraphic() const;
  void Describe(Inspector& out) const override;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnUpdate() override;

 private:
  Color StateColor(State s) const;
  void ApplyTint(float dt, bool instant);
  // Adds or removes a pointer from a set and shows the state that follows.
  void Track(std::set<int>& pointers, int pointerId, bool in);

  SignalSource<> onClick_{"button click"};
  std::set<int> pressedBy_;
  std::set<int> hoveredBy_;
  State shown_ = State::Normal;
  Color fadeFrom_ = Color::White();
  float fadeElapsed_ = 0;
};

}  // namespace engine
