// Which pixels a frame must repaint when the target keeps its picture between presents (the
// software renderer): the frame's draw list is compared with the last one, item by item, and
// only what changed, appeared or went is repainted. Pure arithmetic on draw lists; the
// renderer does the drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/soft/Letterbox.h"
#include "platform/soft/PixelRect.h"

namespace soft {

// The whole pixels the canvas covers inside the letterbox: what is drawn, and clipped to.
PixelRect CanvasPixels(const Letterbox& box);

// A few rectangles covering every pixel added: overlapping or nearly touching ones merge, and
// past `maxRects` the one that grows least takes the newcomer.
class DirtyRects {
 public:
  explicit DirtyRects(std::size_t maxRects = 24) : maxRects_(maxRects) {}
  void Add(PixelRect r);
  void Clear() { rects_.clear(); }
  const std::vector<PixelRect>& Rects() const { return rects_; }

 private:
  std::size_t maxRects_;
  std::vector<PixelRect> rects_;
};

class RepaintPlanner {
 public:
  // The pixels a text item covers, as the renderer lays it out; nothing when it draws none.
  using TextBounds = std::function<std::optional<PixelRect>(const engine::TextItem&)>;

  struct Plan {
    bool full = true;                   // repaint the whole target
    std::vector<PixelRect> rects;       // otherwise these, inside the canvas (none: nothing changed)
    std::vector<PixelRect> itemBounds;  // per item of the list: the pixels it may touch
    // The items by index in the order to draw them: the list's, except that within a run of
    // additive items (which commute) those unchanged since last frame come first, so that a
    // base composited of the leading items reaches further.
    std::vector<std::size_t> order;
    std::size_t steadyPrefix = 0;  // how many leading items of `order` are last frame's leading ones
  };

  // Past this share of the canvas, repainting it all is as cheap and simpler.
  static constexpr double kMaxPartialShare = 0.5;

  // The plan for `list`, which is then remembered as what the target shows.
  const Plan& Next(const engine::DrawList& list, const Letterbox& box, const TextBounds& textBounds);
  // The target lost its picture (a new window surface, an expose): the next plan is full.
  void Invalidate() { valid_ = false; }

 private:
  struct Key {
    const engine::SceneObject* source;
    std::size_t index;
  };
  static constexpr std::size_t kUnpaired = ~std::size_t{0};
  static void SortByDrawer(const engine::DrawList& list, std::vector<Key>& keys);
  bool SameItem(const engine::DrawList& list, std::size_t i, std::size_t j) const;

  bool valid_ = false;
  engine::DrawList last_;
  Letterbox lastBox_;
  std::vector<PixelRect> lastBounds_;
  // Per item, its triangles' pixels: those of item i are [first[i], first[i + 1]).
  std::vector<PixelRect> triangles_, lastTriangles_;
  std::vector<std::size_t> firstTriangle_, lastFirstTriangle_;
  std::vector<Key> keys_, lastKeys_;  // items sorted by drawer, each drawer's in list order
  std::vector<std::size_t> pairOf_;   // per item: last frame's item it pairs with
  std::vector<bool> paired_;          // per item of last frame: paired this frame
  std::vector<bool> kept_;            // per item: paired with an item that looked the same
  std::vector<std::size_t> lastOrder_;
  DirtyRects dirty_;
  Plan plan_;
};

}  // namespace soft
