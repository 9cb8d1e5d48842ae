// Fitting the reference canvas into a window: bars on the two spare sides, and window points
// mapped into canvas units with y up, across resizes and high-DPI outputs.
#include <gtest/gtest.h>

#include "platform/soft/Letterbox.h"

namespace soft {
namespace {

using engine::Vec2;

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

TEST(Letterbox, WideWindowHasBarsLeftAndRightTallWindowAboveAndBelow) {
  const Letterbox wide = Letterbox::Fit({1080, 1920}, {1000, 960}, {1000, 960});
  EXPECT_FLOAT_EQ(wide.scale, 0.5f);
  ExpectNear(wide.offset, {230, 0});
  const Letterbox tall = Letterbox::Fit({1080, 1920}, {540, 1200}, {540, 1200});
  EXPECT_FLOAT_EQ(tall.scale, 0.5f);
  ExpectNear(tall.offset, {0, 120});
}

TEST(Letterbox, WindowPointsMapToCanvasWithYUpAcrossResizesAndHighDpi) {
  struct Case {
    Vec2 output, window, point, canvas;
  };
  const Case cases[] = {
      {{540, 960}, {540, 960}, {0, 960}, {0, 0}},           // bottom-left corner
      {{540, 960}, {540, 960}, {540, 0}, {1080, 1920}},     // top-right corner
      {{1000, 960}, {1000, 960}, {500, 480}, {540, 960}},   // centre, bars at the sides
      {{1000, 960}, {1000, 960}, {230, 960}, {0, 0}},       // canvas edge past the bar
      {{1000, 960}, {1000, 960}, {100, 480}, {-260, 960}},  // over the bar: outside the canvas
      {{540, 1200}, {540, 1200}, {270, 1080}, {540, 0}},    // bars above and below
      {{1080, 1920}, {540, 960}, {135, 240}, {270, 1440}},  // high-DPI: output twice the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.window.x << "x" << c.window.y << " point " << c.point.x << ","
                                    << c.point.y);
    ExpectNear(Letterbox::Fit({1080, 1920}, c.output, c.window).WindowToCanvas(c.point), c.canvas);
  }
}

}  // namespace
}  // namespace soft
