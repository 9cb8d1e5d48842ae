// Toggle state, its graphic and its drawing.
#include "platform/engine/ui/ToggleWidget.h"

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

// Holds an on/off state and mirrors it into the enabled flag of an optional graphic. A click
// passes the interactable check and then takes the same path as a call from code: SetIsOn stores
// the state, updates the graphic and signals last, so handlers see both already changed.
void ToggleWidget::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged_.Emit(on);
}

void ToggleWidget::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void ToggleWidget::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

bool ToggleWidget::IsInteractable() const { return interactable && CanvasGroup::StateAt(Owner()).interactable; }

void ToggleWidget::OnPointerClick(PointerEventData&) {
  // Only clicks are gated here; SetIsOn from code works on a non-interactable toggle too.
  if (IsInteractable()) SetIsOn(!isOn_);
}

void ToggleWidget::Draw(DrawList& list, const DrawContext& ctx) const {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt) return;
  const Rect box = rt->LocalRect();
  DrawLocalRect(list, ctx, GetTransform(), box, FinalColor(ctx), sprite.get(), blend, &Owner());
  // An assigned graphic stands in for the built-in mark.
  if (!isOn_ || graphic) return;
  // The built-in mark: the middle half of the box.
  const Rect mark{box.x + box.w * 0.25f, box.y + box.h * 0.25f, box.w * 0.5f, box.h * 0.5f};
  // A box 40 wide starting at -20 gives a mark 20 wide starting at -10.
  DrawLocalRect(list, ctx, GetTransform(), mark, FinalColor(markColor, ctx), nullptr, blend, &Owner());
}

void ToggleWidget::Describe(Inspector& out) const {
  out.Add("isOn", isOn_);
  out.Add("interactable", IsInteractable());
}

}  // namespace engine
