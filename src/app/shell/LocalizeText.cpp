// The label swap. A missing label is logged and the object left as it is.
#include "app/shell/LocalizeText.h"

#include "app/core/UxLab.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Text.h"

namespace app {

void LocalizeText::OnCreate() {
  if (!UxLab::IsRu()) return;
  auto* label = GetComponent<engine::Text>();
  if (!label) {
    engine::Log::Warning("На объекте <b>" + Name() + "</b> нет текстовой метки для перевода");
    return;
  }
  std::string text;
  std::string_view rest = text_ru;
  for (std::size_t at; (at = rest.find(LINE_BREAK_MARKER)) != std::string_view::npos;) {
    text += rest.substr(0, at);
    text += '\n';
    rest.remove_prefix(at + LINE_BREAK_MARKER.size());
  }
  text += rest;
  label->text = std::move(text);
}

}  // namespace app
