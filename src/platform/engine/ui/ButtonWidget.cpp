// Button state, tint fades and the click signal.
#include "platform/engine/ui/ButtonWidget.h"

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine {

bool ButtonWidget::IsInteractable() const { return interactable && CanvasGroup::StateAt(Owner()).interactable; }

// Disabled wins over everything else. A press dragged off the button falls back to Normal, or to
// Highlighted if another pointer is still over it, and shows Pressed again when that pointer
// returns.
ButtonWidget::State ButtonWidget::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  // Pressed shows while a pointer that went down here is still over the button.
  for (int id : pressedBy_)
    if (hoveredBy_.contains(id)) return State::Pressed;
  return hoveredBy_.empty() ? State::Normal : State::Highlighted;
}

Graphic* ButtonWidget::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return Owner().GetComponent<Graphic>();
}

Color ButtonWidget::StateColor(State s) const {
  switch (s) {
    case State::Highlighted: return highlightedColor;
    case State::Pressed: return pressedColor;
    case State::Disabled: return disabledColor;
    case State::Normal: break;
  }
  return normalColor;
}

void ButtonWidget::ApplyTint(float dt, bool instant) {
  Graphic* g = TargetGraphic();
  const State s = CurrentState();
  // A new state restarts the fade from the tint now on screen, so a change halfway through a fade
  // does not jump.
  if (s != shown_) {
    shown_ = s;
    fadeFrom_ = g ? g->tint : normalColor;
    fadeElapsed_ = 0;
  }
  // This return comes after shown_ is updated; otherwise a button without a graphic would keep
  // asking for frames in NeedsFrames.
  if (!g) return;
  fadeElapsed_ += dt;
  const Color to = StateColor(s);
  // The negated test also catches NaN and keeps zero out of the division below. With fadeDuration
  // 0.1 and 0.025 elapsed, the tint is a quarter of the way to its target.
  if (instant || !(fadeDuration > 0) || fadeElapsed_ >= fadeDuration)
    g->tint = to;
  else
    g->tint = Lerp(fadeFrom_, to, fadeElapsed_ / fadeDuration);
}

void ButtonWidget::Track(std::set<int>& pointers, int pointerId, bool in) {
  if (in)
    pointers.insert(pointerId);
  else
    pointers.erase(pointerId);
  // A dt of 0 starts a fade without advancing it; OnUpdate does that.
  ApplyTint(0, fadeDuration <= 0);
}

void ButtonWidget::OnPointerDown(PointerEventData& e) { Track(pressedBy_, e.pointerId, true); }
void ButtonWidget::OnPointerUp(PointerEventData& e) { Track(pressedBy_, e.pointerId, false); }
void ButtonWidget::OnPointerEnter(PointerEventData& e) { Track(hoveredBy_, e.pointerId, true); }
void ButtonWidget::OnPointerExit(PointerEventData& e) { Track(hoveredBy_, e.pointerId, false); }

void ButtonWidget::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick_.Emit();
}

void ButtonWidget::OnActivate() { ApplyTint(0, true); }

void ButtonWidget::OnDeactivate() {
  // Ids left in these sets would still count as hovering or pressing after reactivation.
  pressedBy_.clear();
  hoveredBy_.clear();
}

bool ButtonWidget::NeedsFrames() const {
  // The first test notices changes that come without a pointer event, such as interactable being
  // switched off.
  return CurrentState() != shown_ || (fadeDuration > 0 && fadeElapsed_ < fadeDuration && TargetGraphic());
}

void ButtonWidget::OnUpdate() { ApplyTint(GetWorld().GetClock().unscaledDeltaTime, false); }

void ButtonWidget::Describe(Inspector& out) const {
  // Indexed by State, so the order must match the enum.
  static constexpr const char* kStates[] = {"Normal", "Highlighted", "Pressed", "Disabled"};
  out.Add("interactable", IsInteractable());
  out.Add("state", kStates[static_cast<int>(CurrentState())]);
}

}  // namespace engine
