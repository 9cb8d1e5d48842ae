// Overlay drawing: plain quads for outlines and the panel, text items for names and state.
#include "platform/engine/diag/InspectorOverlay.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/diag/SceneDump.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/DrawOrder.h"
#include "platform/engine/ui/ScreenRects.h"

namespace engine {
namespace {

constexpr float kLine = 30;  // text line height, canvas units
constexpr float kMargin = 16;
const Color kOutline = Color::Hex(0x4dd0e1, 0.8f);
const Color kPicked = Color::Hex(0xffd54f);
const Color kPanel = Color::Hex(0x101418, 0.85f);

// The object is borrowed from the world, so a Placed must not outlive the call that gathered it.
struct Placed {
  const SceneObject* object;
  Rect rect;
};

// Keeps the visiting order, on which both pickers rely: among overlapping objects the last entry
// is the one drawn on top. Objects without a rect are left out.
std::vector<Placed> PlacedInDrawOrder(World& world, const ScreenRects& rects) {
  std::vector<Placed> out;
  VisitInDrawOrder(world, [&](SceneObject& o, const GroupState&) {
    if (auto r = rects.Of(o)) out.push_back({&o, *r});
  });
  return out;
}

// Compares opposite corners with a tolerance of half a unit, so rounding in the layout doesn't
// separate a child from the parent it fills.
bool SameRect(const Rect& a, const Rect& b) {
  return glm::distance(a.Min(), b.Min()) < 0.5f && glm::distance(a.Max(), b.Max()) < 0.5f;
}

void AddRect(DrawList& list, Rect r, Color c) {
  const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  list.AddQuad(corners, c, {0, 0}, {1, 1}, nullptr);
}

// The four strips lie inside the rect, so an outline never grows past its object. With x 10, w 100
// and t 3, the right strip starts at 107.
void AddOutline(DrawList& list, Rect r, Color c, float t) {
  AddRect(list, {r.x, r.y, r.w, t}, c);
  AddRect(list, {r.x, r.y + r.h - t, r.w, t}, c);
  AddRect(list, {r.x, r.y, t, r.h}, c);
  AddRect(list, {r.x + r.w - t, r.y, t, r.h}, c);
}

void AddLine(DrawList& list, std::vector<TextRun> runs, Rect box, Color c, float size) {
  TextItem item;
  item.runs = std::move(runs);
  item.fontSize = size;
  item.color = c;
  item.rect = box;
  item.anchor = TextAnchor::UpperLeft;
  item.wrap = false;
  list.AddText(std::move(item));
}

// The picked object's lines: its name, then each component's type and described values.
std::vector<std::vector<TextRun>> StateLines(const SceneObject& o, const Rect& rect) {
  std::vector<std::vector<TextRun>> lines;
  lines.push_back({{o.Name(), true}, {"  " + Inspector::ToText(rect) + (o.ActiveSelf() ? "" : "  inactive"), false}});
  // One Inspector serves all components; without the Clear in each round, a component would repeat
  // the values of those before it.
  Inspector inspector;
  for (const auto& c : o.Components()) {
    inspector.Clear();
    c->Describe(inspector);
    lines.push_back({{TypeNameOf(*c) + (c->Enabled() ? "" : " (disabled)"), true}});
    for (const auto& e : inspector.Entries())
      lines.push_back({{"    " + e.key + ": " + Inspector::ToText(e.value), false}});
  }
  return lines;
}

}  // namespace

// The point must be in the same space as the drawn rects, as it isn't flipped here. Every hit
// replaces the one before, so the topmost object wins; null means nothing was hit.
const SceneObject* InspectedObjectAt(World& world, const DrawList& drawn, Vec2 screenPoint) {
  const ScreenRects rects(drawn);
  const SceneObject* found = nullptr;
  for (const Placed& p : PlacedInDrawOrder(world, rects))
    if (p.rect.Contains(screenPoint)) found = p.object;
  return found;
}

void DrawInspectorOverlay(World& world, DrawList& list, Vec2 pointer) {
  const Vec2 canvas = world.CanvasSize();
  // The pointer's y counts from the bottom, the canvas rects' from the top: on a canvas 1080 high,
  // a pointer at y 100 becomes 980.
  const Vec2 point{pointer.x, canvas.y - pointer.y};
  const ScreenRects rects(list);
  // Gathered before the overlay adds its own quads and text to the same list. `picked` points into
  // this vector, so it must stay unchanged until the end.
  const std::vector<Placed> placed = PlacedInDrawOrder(world, rects);
  const Placed* picked = nullptr;
  for (const Placed& p : placed)
    if (p.rect.Contains(point)) picked = &p;

  // Objects that share a corner (a label filling its button) stack their names downwards.
  std::vector<Vec2> taken;
  // Each name starts at its object's corner and moves down a line until no earlier name starts
  // within one unit. Two objects at (100, 50) get their names at y 56 and 86.
  for (const Placed& p : placed) {
    AddOutline(list, p.rect, kOutline, 3);
    Vec2 at{p.rect.x + 8, p.rect.y + 6};
    while (std::any_of(taken.begin(), taken.end(), [&](Vec2 t) { return glm::distance(t, at) < 1; })) at.y += kLine;
    taken.push_back(at);
    AddLine(list, {{p.object->Name(), false}}, {at.x, at.y, p.rect.w, kLine}, kOutline, 24);
  }
  // With nothing under the pointer, the outlines and names are the whole overlay.
  if (!picked) return;
  AddOutline(list, picked->rect, kPicked, 6);

  // A child stretched over its parent (a button's label) hides the parent: list both.
  std::vector<std::vector<TextRun>> lines;
  // Climbs only while each parent covers the picked rect; the first one that differs or has no
  // rect ends the walk, even if one further up would match.
  for (const SceneObject* o = picked->object; o; o = o->Parent()) {
    const std::optional<Rect> r = rects.Of(*o);
    // The picked object skips the rect test: it was placed because it has a rect, which is also
    // why `r` can be dereferenced below.
    if (o != picked->object && !(r && SameRect(*r, picked->rect))) break;
    const auto more = StateLines(*o, *r);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  // The margin counts twice, above and below the text: five lines need 5 * 30 + 32 = 182 units.
  const float height = static_cast<float>(lines.size()) * kLine + 2 * kMargin;
  // Keep the panel away from the pointer: the top half when it is low, else the bottom.
  const float top = point.y > canvas.y / 2 ? kMargin : canvas.y - kMargin - height;
  // Added before the lines so that the panel lies behind its text.
  AddRect(list, {kMargin, top, canvas.x - 2 * kMargin, height}, kPanel);
  float y = top + kMargin;
  for (const auto& line : lines) {
    // Indented by one margin from the panel's edge, hence two from the canvas edge and four off
    // the width.
    AddLine(list, line, {2 * kMargin, y, canvas.x - 4 * kMargin, kLine}, Color::White(), 24);
    y += kLine;
  }
}

}  // namespace engine
