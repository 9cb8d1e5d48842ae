// A text label on a UI rect. It only describes the text (runs, size, colour, anchor, box in
// canvas units); the backend lays it out. Leans on RectTransform for the box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;     // UTF-8
  float fontSize = 40;  // canvas units, before the object's scale
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  // When set, <b>...</b> marks bold runs; otherwise the text is shown as written.
  bool richText = true;
  bool raycastTarget = true;

  void Draw(DrawList& list, const DrawContext& ctx) const override;
  bool IsRaycastTarget() const override { return raycastTarget; }
  void Describe(Inspector& out) const override;
};

class RectTransform;

// The canvas box, y down, around `rt`'s corners: where a label on it is laid out, upright.
Rect CanvasBox(const RectTransform& rt, const DrawContext& ctx);

// Splits rich text into runs. Only matched <b> and </b> pairs (any letter case, nesting
// allowed) change the weight; unknown, unmatched or malformed tags stay in the text as written.
std::vector<TextRun> ParseRichText(std::string_view text, bool bold = false);

}  // namespace engine
