// Slider value, layout of its fill and handle, pointer following and drawing.
#include "platform/engine/ui/SliderWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"

namespace engine {

// Keeps a raw value and passes it through the range each time it is read, so a changed minimum,
// maximum or rounding flag takes effect without a new set. Presses and drags go through Follow to
// SetNormalizedValue and SetValue, which stores, lays out and then signals. Layout moves the fill
// and handle by their anchors, and also runs on activation and in each late update to pick up
// changed fields.
float SliderWidget::Constrain(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float SliderWidget::NormalizedValue() const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // An empty range would otherwise divide by zero.
  return hi > lo ? (Value() - lo) / (hi - lo) : 0.f;
}

void SliderWidget::SetValue(float v) {
  const float before = Value();
  SetValueWithoutNotify(v);
  // Compares constrained values: with whole numbers on, going from 1 to 1.4 signals nothing.
  // Layout has already run, so handlers find the fill and handle in place.
  if (Value() != before) onValueChanged_.Emit(Value());
}

void SliderWidget::SetValueWithoutNotify(float v) {
  // NaN passes through clamp unchanged and would then reach the anchors.
  if (std::isnan(v)) return;
  value_ = Constrain(v);
  Layout();
}

void SliderWidget::SetNormalizedValue(float t) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // In a range of 10 to 20, 0.25 gives 12.5.
  SetValue(lo + std::clamp(t, 0.f, 1.f) * (hi - lo));
}

bool SliderWidget::IsInteractable() const { return interactable && CanvasGroup::StateAt(Owner()).interactable; }

void SliderWidget::Layout() {
  const float t = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin = {0, 0};
    fill->anchorMax = {t, 1};
    fill->sizeDelta = {0, 0};
    fill->SetAnchoredPosition({0, 0});
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin = {t, 0};
    handle->anchorMax = {t, 1};
    // Only the height is reset, so the handle's own width survives.
    handle->sizeDelta.y = 0;
    handle->SetAnchoredPosition({0, 0});
  }
}

void SliderWidget::Follow(Vec2 canvasPoint) {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  // Checked on each press and drag event, so a drag stops moving the value once the slider or a
  // group above it turns non-interactable. SetValue itself has no such check.
  if (!rt || !IsInteractable()) return;
  const auto local = rt->CanvasToLocal(canvasPoint);
  const Rect track = rt->LocalRect();
  if (!local || track.w <= 0) return;
  // The rect's left edge depends on the pivot: a track 200 wide with pivot 0.5 starts at -100, so
  // local x 50 gives 150 / 200 = 0.75.
  SetNormalizedValue((local->x - track.x) / track.w);
}

void SliderWidget::OnPointerDown(PointerEventData& e) { Follow(e.position); }
void SliderWidget::OnDrag(PointerEventData& e) { Follow(e.position); }

void SliderWidget::DrawPart(DrawList& list, const DrawContext& ctx, const RectTransform* part, Color c) const {
  if (!part || !part->Owner().ActiveInHierarchy() || part->Owner().GetComponent<Image>()) return;
  DrawLocalRect(list, ctx, part->GetTransform(), part->LocalRect(), FinalColor(c, ctx), nullptr, blend, &Owner());
}

void SliderWidget::Draw(DrawList& list, const DrawContext& ctx) const {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt) return;
  DrawLocalRect(list, ctx, GetTransform(), rt->LocalRect(), FinalColor(ctx), sprite.get(), blend, &Owner());
  DrawPart(list, ctx, fillRect.Get(), fillColor);
  DrawPart(list, ctx, handleRect.Get(), handleColor);
}

void SliderWidget::Describe(Inspector& out) const {
  out.Add("value", Value());
  out.Add("minValue", minValue);
  out.Add("maxValue", maxValue);
  out.Add("wholeNumbers", wholeNumbers);
  out.Add("interactable", IsInteractable());
}

}  // namespace engine
