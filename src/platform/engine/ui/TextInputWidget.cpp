// Text field editing, focus and drawing. Text is UTF-8; limits and deletes count code points
// by their lead bytes, so a malformed sequence is cut like any other and never read past.
#include "platform/engine/ui/TextInputWidget.h"

#include <cmath>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace engine {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

void PopCodePoint(std::string& s) {
  while (!s.empty() && IsContinuation(s.back())) s.pop_back();
  if (!s.empty()) s.pop_back();
}

}  // namespace

std::string TextInputWidget::Limited(std::string_view text) const {
  std::string out;
  int count = 0;
  for (char c : text) {
    if (IsControl(c)) continue;
    if (!IsContinuation(c) && characterLimit > 0 && ++count > characterLimit) break;
    out += c;
  }
  return out;
}

void TextInputWidget::SetText(std::string_view text) {
  std::string next = Limited(text);
  if (next == text_) return;
  text_ = std::move(next);
  onValueChanged_.Emit(text_);
}

bool TextInputWidget::IsInteractable() const { return interactable && CanvasGroup::StateAt(Owner()).interactable; }

void TextInputWidget::Focus() {
  if (!IsInteractable() || !IsActiveAndEnabled()) return;
  focused_ = true;
  focusFrame_ = GetWorld().GetClock().frameCount;
}

void TextInputWidget::OnPointerDown(PointerEventData&) { Focus(); }

void TextInputWidget::Type(std::string_view typed) {
  std::string next = text_;
  for (std::size_t i = 0; i < typed.size() && focused_;) {
    const char c = typed[i];
    if (c == '\b') {
      PopCodePoint(next);
      ++i;
    } else if (c == '\n' || c == '\r') {
      SetText(next);
      focused_ = false;
      onSubmit_.Emit(text_);
      return;
    } else {
      // A whole letter goes in, or none of it.
      std::size_t end = i + 1;
      while (end < typed.size() && IsContinuation(typed[end])) ++end;
      next = Limited(next + std::string(typed.substr(i, end - i)));
      i = end;
    }
  }
  SetText(next);
}

void TextInputWidget::OnUpdate() {
  if (!focused_) return;
  const Input& input = engine::Input::Of(GetWorld());
  // A press anywhere but here, this frame, takes the focus away before the keys count.
  if (input.PointerPressedThisFrame() && focusFrame_ != GetWorld().GetClock().frameCount) {
    focused_ = false;
    return;
  }
  if (!IsInteractable()) {
    focused_ = false;
    return;
  }
  if (!input.TypedText().empty()) Type(input.TypedText());
}

void TextInputWidget::Draw(DrawList& list, const DrawContext& ctx) const {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt) return;
  const Rect box = rt->LocalRect();
  DrawLocalRect(list, ctx, GetTransform(), box, FinalColor(ctx), sprite.get(), blend, &Owner());
  const bool showPlaceholder = text_.empty() && !focused_;
  // Shown as written: typed text is never read as markup.
  std::string shown = showPlaceholder ? placeholder : text_;
  if (focused_) shown += '|';
  if (shown.empty()) return;
  TextItem item;
  item.runs.push_back({std::move(shown), false});
  item.fontSize = fontSize * std::abs(GetTransform().LossyScale().y);
  item.color = FinalColor(showPlaceholder ? placeholderColor : textColor, ctx);
  item.rect = CanvasBox(*rt, ctx);
  item.anchor = alignment;
  item.wrap = false;
  list.AddText(std::move(item), &Owner());
}

void TextInputWidget::Describe(Inspector& out) const {
  out.Add("text", text_);
  out.Add("placeholder", placeholder);
  out.Add("focused", focused_);
  out.Add("characterLimit", characterLimit);
}

}  // namespace engine
