// Repaint planning on plain draw lists: what a frame must repaint after the last one, and when
// it must repaint everything.
#include <gtest/gtest.h>

#include "platform/soft/RepaintPlanner.h"

namespace soft {
namespace {

using engine::Vec2;

// A 540x960 window showing the whole canvas at half scale: canvas units are two pixels.
Letterbox Box() { return Letterbox::Fit({1080, 1920}, {540, 960}, {540, 960}); }

// The source matters to tests that count or pair items: neighbouring untextured rectangles from
// one drawer may join into a single item, so such tests give each rectangle its own source.
void AddRect(engine::DrawList& list, engine::Rect r, engine::Color c = engine::Color::White(),
             const engine::SceneObject* source = nullptr) {
  const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  list.AddQuad(corners, c, {0, 0}, {1, 1}, nullptr, engine::BlendMode::Alpha, source);
}

// True only when a single rectangle holds all of the wanted one; two rectangles that cover it
// between them do not count. Shared edges are allowed.
bool Covers(const std::vector<PixelRect>& rects, const PixelRect& want) {
  for (const PixelRect& r : rects)
    if (r.x0 <= want.x0 && r.y0 <= want.y0 && r.x1 >= want.x1 && r.y1 >= want.y1) return true;
  return false;
}

// A plain sum, so pixels under two overlapping rectangles count twice.
std::int64_t Area(const std::vector<PixelRect>& rects) {
  std::int64_t a = 0;
  for (const PixelRect& r : rects) a += r.Area();
  return a;
}

class RepaintPlannerTest : public testing::Test {
 protected:
  // Stands in for text measuring by taking the item's whole rect as its ink. Halving is enough to
  // reach pixels because Box() has scale 0.5 and no bars: a text rect of 200x100 units at the
  // origin becomes pixels (0, 0)-(100, 50).
  const RepaintPlanner::Plan& Next(const engine::DrawList& list) {
    return planner.Next(list, Box(), [](const engine::TextItem& t) {
      return std::optional<PixelRect>(PixelRect{static_cast<int>(t.rect.x / 2), static_cast<int>(t.rect.y / 2),
                                                static_cast<int>((t.rect.x + t.rect.w) / 2),
                                                static_cast<int>((t.rect.y + t.rect.h) / 2)});
    });
  }
  RepaintPlanner planner;
  // Two drawers, for pairing items by who drew them.
  engine::SceneObject* a = reinterpret_cast<engine::SceneObject*>(0x100);
  // Both addresses are made up with no object behind them, so they may be compared but never read
  // through.
  engine::SceneObject* b = reinterpret_cast<engine::SceneObject*>(0x200);
};

TEST_F(RepaintPlannerTest, TheFirstFrameAndAnInvalidatedOneRepaintEverything) {
  engine::DrawList list;
  AddRect(list, {0, 0, 100, 100});
  EXPECT_TRUE(Next(list).full);
  EXPECT_FALSE(Next(list).full);
  planner.Invalidate();
  EXPECT_TRUE(Next(list).full);
}

TEST_F(RepaintPlannerTest, AnUnchangedFrameRepaintsNothing) {
  engine::DrawList list;
  AddRect(list, {0, 0, 1080, 1920}, {0.1f, 0.1f, 0.1f, 1}, a);
  AddRect(list, {100, 100, 200, 200}, engine::Color::White(), b);
  list.AddText({{{"hi", false}}, 40, engine::Color::White(), {0, 0, 200, 100}});
  Next(list);
  const auto& plan = Next(list);
  EXPECT_FALSE(plan.full);
  EXPECT_TRUE(plan.rects.empty());
  // Two rectangles of different drawers and one text make three items, all of them steady.
  EXPECT_EQ(plan.steadyPrefix, 3u);
  ASSERT_EQ(plan.itemBounds.size(), 3u);
  EXPECT_TRUE(Covers({plan.itemBounds[1]}, {50, 50, 150, 150}));
}

TEST_F(RepaintPlannerTest, AMovedItemRepaintsWhereItWasAndWhereItIsOnly) {
  engine::DrawList before, after;
  for (engine::DrawList* l : {&before, &after}) AddRect(*l, {0, 0, 1080, 1920}, {0.1f, 0.1f, 0.1f, 1}, a);
  AddRect(before, {100, 100, 40, 40}, engine::Color::White(), b);
  AddRect(after, {700, 1500, 40, 40}, engine::Color::White(), b);
  Next(before);
  const auto& plan = Next(after);
  ASSERT_FALSE(plan.full);
  EXPECT_TRUE(Covers(plan.rects, {50, 50, 70, 70}));
  EXPECT_TRUE(Covers(plan.rects, {350, 750, 370, 770}));
  // Each patch is 20x20 pixels, 800 in all; the limit of 1800 leaves room for some margin around
  // them, while one box around both would be 320x720.
  EXPECT_LT(Area(plan.rects), 2 * 30 * 30);  // two small patches, not the box around both
  EXPECT_EQ(plan.steadyPrefix, 1u);          // the background stood still under it
}

TEST_F(RepaintPlannerTest, ChangesThatAreNotMovesRepaintTheirPixels) {
  struct Case {
    const char* what;
    void (*change)(engine::DrawList&);
    PixelRect mustCover;
  };
  const Case cases[] = {
      {"a new colour", [](engine::DrawList& l) { l.vertices[0].color.a = 0.5f; }, {50, 50, 70, 70}},
      {"an item gone", [](engine::DrawList& l) { l.items.pop_back(); }, {50, 50, 70, 70}},
      {"an item more",
       [](engine::DrawList& l) {
         AddRect(l, {400, 400, 20, 20});
       },
       {200, 200, 210, 210}},
      {"new text", [](engine::DrawList& l) { l.texts[0].runs[0].text = "ho"; }, {0, 0, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new planner keeps one case's last frame from being the starting point of the next.
    planner = RepaintPlanner{};
    engine::DrawList list;
    list.AddText({{{"hi", false}}, 40, engine::Color::White(), {0, 0, 200, 100}});
    AddRect(list, {100, 100, 40, 40});
    Next(list);
    c.change(list);
    const auto& plan = Next(list);
    ASSERT_FALSE(plan.full);
    EXPECT_TRUE(Covers(plan.rects, c.mustCover));
  }
}

TEST_F(RepaintPlannerTest, ReorderedItemsABigChangeOrANewLookRepaintEverything) {
  engine::DrawList base;
  AddRect(base, {100, 100, 40, 40}, engine::Color::White(), a);
  AddRect(base, {110, 110, 40, 40}, {1, 0, 0, 1}, b);

  engine::DrawList swapped = base;
  // The two rectangles overlap at pixels 55 to 70, so swapping them changes which one shows on
  // top.
  std::swap(swapped.items[0], swapped.items[1]);
  engine::DrawList big = base;
  // At half scale this is 540x600 pixels, 62.5% of the window.
  AddRect(big, {0, 0, 1080, 1200});
  engine::DrawList cleared = base;
  cleared.clearColor = {0, 0, 1, 1};

  for (const engine::DrawList* next : {&swapped, &big, &cleared}) {
    // Makes base the remembered frame again, so each variant is compared with base and not with
    // the variant before it.
    planner.Invalidate();
    Next(base);
    EXPECT_TRUE(Next(*next).full);
  }
  // A new letterbox is a new picture too.
  Next(base);
  // The scale stays 0.5 and only the offset moves, from 0 to 30 pixels. The measuring callback can
  // be empty because base holds no text.
  EXPECT_TRUE(planner.Next(base, Letterbox::Fit({1080, 1920}, {600, 960}, {600, 960}), {}).full);
}

TEST_F(RepaintPlannerTest, UnchangedAdditiveItemsGoFirstInTheirRunSoTheSteadyPrefixTakesThem) {
  engine::SceneObject* c = reinterpret_cast<engine::SceneObject*>(0x300);
  engine::SceneObject* d = reinterpret_cast<engine::SceneObject*>(0x400);
  auto frame = [&](float flicker) {
    engine::DrawList l;
    AddRect(l, {0, 0, 1080, 1920}, {0.1f, 0.1f, 0.1f, 1}, a);
    for (engine::SceneObject* s : {b, c}) {
      AddRect(l, {100, 100, 200, 200}, {1, 1, 1, s == b ? flicker : 0.5f}, s);
      // AddRect adds with alpha blending, so the mode is changed afterwards on the item just
      // added.
      l.items.back().blend = engine::BlendMode::Additive;
    }
    AddRect(l, {150, 150, 50, 50}, {1, 0, 0, 1}, d);  // alpha: the run ends before it
    return l;
  };
  Next(frame(0.2f));
  Next(frame(0.3f));
  const auto& plan = Next(frame(0.4f));
  ASSERT_FALSE(plan.full);
  // Item 2 may pass item 1 because adding light gives the same sum in either order. Item 3 is
  // unchanged too but stays last, since what alpha blending shows depends on what lies beneath it.
  EXPECT_EQ(plan.order, (std::vector<std::size_t>{0, 2, 1, 3}));
  EXPECT_EQ(plan.steadyPrefix, 2u);  // the background and the steady glow, past the flickering one
}

TEST(DirtyRectsTest, OverlappingRectsMergeDistantOnesStayApartAndTheCountIsCapped) {
  DirtyRects dirty(3);
  dirty.Add({0, 0, 10, 10});
  dirty.Add({5, 5, 15, 15});
  ASSERT_EQ(dirty.Rects().size(), 1u);
  EXPECT_EQ(dirty.Rects()[0], (PixelRect{0, 0, 15, 15}));

  dirty.Add({400, 400, 410, 410});
  dirty.Add({0, 800, 10, 810});
  EXPECT_EQ(dirty.Rects().size(), 3u);
  // Joining the first rect gives 810x15 pixels, far less growth than 410x410 or 810x810 with the
  // others.
  dirty.Add({800, 0, 810, 10});  // a fourth: merged into the rect it grows least
  EXPECT_EQ(dirty.Rects().size(), 3u);
  // Merging under the cap may cover extra pixels but must not lose any that were added.
  for (const PixelRect& want :
       {PixelRect{0, 0, 15, 15}, PixelRect{400, 400, 410, 410}, PixelRect{0, 800, 10, 810}, PixelRect{800, 0, 810, 10}})
    EXPECT_TRUE(Covers(dirty.Rects(), want));

  // With the list already at its cap, an empty rect must neither take a place nor force a merge.
  dirty.Add({});  // nothing
  EXPECT_EQ(dirty.Rects().size(), 3u);
}

}  // namespace
}  // namespace soft
