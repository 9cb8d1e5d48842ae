// The engine slider: pressing and dragging along the track, clamping and whole numbers, the
// listeners, the fill and handle layout, odd ranges and drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "common/UiFixture.h"
#include "platform/engine/ui/SliderWidget.h"

namespace engine::test {
namespace {

// The track spans canvas x 240 to 840 at y 960; the fill and handle are its children.
class SliderWidgetTest : public UiFixture {
 protected:
  // Declared in this order because members are initialised in it: the slider, fill and handle are
  // built from the track.
  SceneObject& track = AddRect("slider", {540, 960}, {600, 40});
  SliderWidget& slider = track.AddComponent<SliderWidget>();
  RectTransform& fill = *AddRect("fill", {540, 960}, {10, 10}, &track).GetComponent<RectTransform>();
  RectTransform& handle = *AddRect("handle", {540, 960}, {30, 60}, &track).GetComponent<RectTransform>();
  std::vector<float> heard;
  Connection onChanged;

  SliderWidgetTest() {
    // Ten units over a track of 600 make one unit 60 wide; the expected numbers below rest on it.
    slider.maxValue = 10;
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    onChanged = slider.OnValueChanged().Connect([this](float v) { heard.push_back(v); });
  }
  // The world x of the left and right edges, from the bottom-left and top-right corners.
  static Vec2 X(const RectTransform& rt) { return {rt.WorldCorners()[0].x, rt.WorldCorners()[2].x}; }
};

TEST_F(SliderWidgetTest, PressAndDragSetTheValueAlongTheTrackClampedAtTheEnds) {
  // 150 / 600 of the range 10 is 2.5 and 450 / 600 is 7.5. The drag to 1000 lies past the end at
  // 840 and clamps to 10; repeating it leaves the value as it was, so no second 10 is heard.
  Press({240 + 150, 960});
  EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
  Move({240 + 450, 960});
  EXPECT_FLOAT_EQ(slider.Value(), 7.5f);
  Move({1000, 960});
  EXPECT_FLOAT_EQ(slider.Value(), 10) << "beyond the right end";
  Move({1000, 960});
  Release({1000, 960});
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10})) << "listeners hear changes only";
}

TEST_F(SliderWidgetTest, WholeNumbersRoundAndTheFillAndHandleFollowTheValue) {
  slider.wholeNumbers = true;
  slider.SetValue(2.4f);
  EXPECT_FLOAT_EQ(slider.Value(), 2);
  slider.SetValue(2.6f);
  EXPECT_FLOAT_EQ(slider.Value(), 3);
  slider.SetValue(2.9f);
  // 2.9 rounds to 3, which the slider already holds, so it is not heard again.
  EXPECT_EQ(heard, (std::vector<float>{2, 3}));
  const Vec2 fillX = X(fill), handleX = X(handle);
  EXPECT_NEAR(fillX.x, 240, 1e-3);
  EXPECT_NEAR(fillX.y, 240 + 180, 1e-3) << "the fill ends at 30 % of the track";
  EXPECT_NEAR(handleX.x, 240 + 180 - 15, 1e-3) << "the handle keeps its width, centred on the value";
  EXPECT_NEAR(handleX.y, 240 + 180 + 15, 1e-3);
  EXPECT_FLOAT_EQ(handle.WorldCorners()[1].y - handle.WorldCorners()[0].y, 40) << "as tall as the track";
}

TEST_F(SliderWidgetTest, OddRangesAndValuesNeverBreakIt) {
  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.Value(), 0) << "NaN is ignored";
  slider.minValue = 10;
  slider.maxValue = 0;
  slider.SetValue(4);
  EXPECT_FLOAT_EQ(slider.Value(), 4) << "a reversed range counts as its ordered one";
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.4f);
  slider.minValue = slider.maxValue = 5;
  EXPECT_FLOAT_EQ(slider.Value(), 5) << "a range change shows in the value at once";
  // A range of no width has no meaningful fraction; the result is 0, not the NaN of 0 / 0.
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0);
  slider.interactable = false;
  Press({800, 960});
  EXPECT_FLOAT_EQ(slider.Value(), 5);
}

TEST_F(SliderWidgetTest, ItDrawsTrackFillAndHandleButNotAPartWithAnImageOfItsOwn) {
  slider.SetValue(5);
  const DrawList all = Draw();
  // Each quad has four vertices: the track's start at 0, the fill's at 4 and the handle's at 8.
  // Once the handle has an image, the slider leaves out its own quad for it, so the count stays 12
  // and the last item belongs to the handle.
  ASSERT_EQ(all.vertices.size(), 12u);
  EXPECT_EQ(all.vertices[4].color, slider.fillColor);
  EXPECT_EQ(all.vertices[8].color, slider.handleColor);
  handle.Owner().AddComponent<Image>();
  EXPECT_EQ(Draw().vertices.size(), 12u) << "track, fill, and the handle's own image";
  EXPECT_EQ(Draw().items.back().source, &handle.Owner());
}

}  // namespace
}  // namespace engine::test
