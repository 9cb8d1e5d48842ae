// The engine's one-line text field: a press focuses it, text typed through engine::Input goes
// in while it is focused (Backspace deletes, Return submits and lets go of the focus), a press
// elsewhere lets go of the focus. It draws its box and the text, or the placeholder while the
// text is empty. Leans on Input's typed text, the event system's presses, DrawLocalRect and
// Signal.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/core/Signal.h"
#include "platform/engine/render/Graphic.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/PointerHandlers.h"

namespace engine {

class TextInputWidget : public Graphic, public PointerDownHandler {
 public:
  bool NeedsFrames() const override { return false; }  // typing and taps only
  bool interactable = true;
  std::string placeholder;
  // Most characters (code points) the text may hold; 0 or less: no limit.
  int characterLimit = 0;
  float fontSize = 40;
  Color textColor = Color::Black();
  Color placeholderColor = Color::Hex(0x808080);
  TextAnchor alignment = TextAnchor::MiddleLeft;
  // The box, drawn over the object's rect in `color`; none draws a plain rect.
  std::shared_ptr<const Sprite> sprite;
  // Emitted with the text after each change, and on each submit, to handlers in connection
  // order (see Signal.h); the text is valid during the call. Valid while the field lives.
  Signal<const std::string&>& OnValueChanged() { return onValueChanged_; }
  Signal<const std::string&>& OnSubmit() { return onSubmit_; }

  // Valid until the text next changes.
  const std::string& GetText() const { return text_; }
  // Sets the text, cut to the limit and with control characters dropped; OnValueChanged tells
  // it when it differs.
  void SetText(std::string_view text);
  bool IsFocused() const { return focused_; }
  void Focus();
  void Unfocus() { focused_ = false; }
  bool IsInteractable() const;

  void Draw(DrawList& list, const DrawContext& ctx) const override;
  bool IsRaycastTarget() const override { return true; }
  void Describe(Inspector& out) const override;
  void OnPointerDown(PointerEventData& e) override;

 protected:
  void OnUpdate() override;
  void OnDeactivate() override { focused_ = false; }

 private:
  // Applies typed text: characters go in, '\b' deletes the last one, '\n' or '\r' submits.
  void Type(std::string_view typed);
  std::string Limited(std::string_view text) const;

  std::string text_;
  bool focused_ = false;
  std::int64_t focusFrame_ = -1;  // the frame of the press that focused it
  SignalSource<const std::string&> onValueChanged_{"text input value changed"};
  SignalSource<const std::string&> onSubmit_{"text input submit"};
};

}  // namespace engine
