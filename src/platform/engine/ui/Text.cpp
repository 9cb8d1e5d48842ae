// Rich-text runs and the text item of a label.
#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// Splits marked-up text into plain and bold runs and packs a label into a text item for the draw
// list. ParseRichText works in two passes: it first pairs the tags with a stack, then cuts the
// text at the paired ones only. Text::Draw joins those runs with the colour, the box from
// CanvasBox and the scaled font size.
bool IsTagAt(std::string_view s, std::size_t i, std::string_view tag) {
  // The index must not exceed the length, or the unsigned subtraction wraps round.
  if (s.size() - i < tag.size()) return false;
  // Only the text is lowercased, so the tag has to be passed in lower case.
  for (std::size_t k = 0; k < tag.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != tag[k]) return false;
  return true;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool bold) {
  // Find the tags first and pair them, so an opening tag without its close stays literal.
  struct Tag {
    std::size_t pos;
    bool open;
    bool matched = false;
  };
  std::vector<Tag> tags;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    if (IsTagAt(text, i, "<b>"))
      tags.push_back({i, true});
    else if (IsTagAt(text, i, "</b>"))
      tags.push_back({i, false});
  }
  std::vector<std::size_t> openStack;
  for (std::size_t t = 0; t < tags.size(); ++t) {
    if (tags[t].open) {
      openStack.push_back(t);
    } else if (!openStack.empty()) {
      // A close pairs with the nearest open one. In "<b>x<b>y</b>" the second <b> is matched and
      // the first stays literal, giving a plain "<b>x" and a bold "y".
      tags[openStack.back()].matched = tags[t].matched = true;
      openStack.pop_back();
    }
  }

  std::vector<TextRun> runs;
  auto append = [&](std::string_view piece, bool isBold) {
    if (piece.empty()) return;
    // Joins pieces of equal weight, so nested tags or a label that is already bold don't split a
    // run.
    if (!runs.empty() && runs.back().bold == isBold)
      runs.back().text.append(piece);
    else
      runs.push_back({std::string(piece), isBold});
  };
  int depth = 0;
  std::size_t from = 0;
  for (const Tag& tag : tags) {
    if (!tag.matched) continue;
    // The piece before the tag takes the depth from before it, so this must run ahead of the depth
    // change.
    append(text.substr(from, tag.pos - from), bold || depth > 0);
    depth += tag.open ? 1 : -1;
    // Skips the tag itself: three characters for the opening one, four for the closing one.
    from = tag.pos + (tag.open ? 3 : 4);
  }
  // Adds what follows the last matched tag, or the whole text when there was none.
  append(text.substr(from), bold || depth > 0);
  return runs;
}

Rect CanvasBox(const RectTransform& rt, const DrawContext& ctx) {
  // A turned label gets the canvas box around its corners; layout stays upright.
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (Vec3 corner : rt.WorldCorners()) {
    const Vec2 p = ctx.ToCanvas(corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Text::Draw(DrawList& list, const DrawContext& ctx) const {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt || text.empty()) return;
  TextItem item;
  item.color = FinalColor(ctx);
  if (item.color.a <= 0) return;
  item.runs = richText ? ParseRichText(text, bold) : std::vector<TextRun>{{text, bold}};
  item.rect = CanvasBox(*rt, ctx);
  // The absolute value keeps the size positive under a mirrored scale.
  item.fontSize = fontSize * std::abs(GetTransform().LossyScale().y);
  item.anchor = alignment;
  item.wrap = wrap;
  list.AddText(std::move(item), &Owner());
}

void Text::Describe(Inspector& out) const { out.Add("text", text); }

}  // namespace engine
