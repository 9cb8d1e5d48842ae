// Puts a label's Russian text in place on Russian devices; elsewhere the label keeps the
// English text it was authored with. Acts once, when it joins a scene; leans on UxLab::IsRu
// and the engine's Text label on the same object.
#pragma once

#include <string>

#include "platform/engine/scene/Component.h"

namespace app {

class LocalizeText : public engine::Component {
 public:
  // The label's Russian text, set by the screen's authors; "[enter]" marks a line break.
  std::string text_ru;

  static constexpr std::string_view LINE_BREAK_MARKER = "[enter]";

 protected:
  void OnCreate() override;
};

}  // namespace app
