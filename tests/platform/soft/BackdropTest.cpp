// Which items reach past the canvas to the window's edges, and how far.
#include <gtest/gtest.h>

#include "platform/soft/Backdrop.h"

namespace soft {
namespace {

struct BackdropShape {
  const char* name;
  engine::Vec2 output;  // the window, in pixels
  engine::Rect quad;    // canvas units
  bool backdrop;
  float x0, y0, x1, y1;  // where its pixels reach then
};

TEST(Backdrop, ACanvasSizedQuadReachesTheWindowsEdgesWhereItMeetsTheCanvassAndNothingElseDoes) {
  // A tall phone (1080x2400: 240 pixels above and below the canvas) and a landscape desktop
  // (1280x720: the canvas 405 wide in the middle).
  const BackdropShape shapes[] = {
      {"a background on a tall phone", {1080, 2400}, {0, 0, 1080, 1920}, true, 0, 0, 1080, 2400},
      {"a background on a landscape desktop", {1280, 720}, {0, 0, 1080, 1920}, true, 0, 0, 1280, 720},
      {"a screen halfway in from the right", {1280, 720}, {540, 0, 1080, 1920}, true, 640, 0, 1280, 720},
      {"a screen halfway out to the left", {1280, 720}, {-540, 0, 1080, 1920}, true, 0, 0, 640, 720},
      {"the banner: the canvas's width only", {1080, 2400}, {0, 1760, 1080, 160}, false, 0, 0, 0, 0},
      {"a panel inside", {1280, 720}, {100, 100, 800, 1500}, false, 0, 0, 0, 0},
  };
  for (const BackdropShape& s : shapes) {
    const Letterbox box = Letterbox::Fit({1080, 1920}, s.output, s.output);
    engine::DrawList list;
    const engine::Rect& q = s.quad;
    const engine::Vec2 corners[4] = {{q.x, q.y}, {q.x + q.w, q.y}, {q.x + q.w, q.y + q.h}, {q.x, q.y + q.h}};
    list.AddQuad(corners, engine::Color::White(), {0, 0}, {1, 1}, nullptr);
    const auto found = BackdropCorners(list, list.items[0], box);
    ASSERT_EQ(found.has_value(), s.backdrop) << s.name;
    if (!found) continue;
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      const engine::Vertex& e = list.vertices[(*found)[static_cast<std::size_t>(i)]];
      const engine::Vec2 p = box.ToPixels(e.position);
      v[i] = {{p.x, p.y}, {255, 255, 255, 255}, {e.uv.x, e.uv.y}};
    }
    const Vertex before = v[0];
    ExtendBackdrop(box, {&v[0], &v[1], &v[2], &v[3]});
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vertex& c : v) {
      x0 = std::min(x0, c.position.x), x1 = std::max(x1, c.position.x);
      y0 = std::min(y0, c.position.y), y1 = std::max(y1, c.position.y);
    }
    EXPECT_NEAR(x0, s.x0, 0.01f) << s.name;
    EXPECT_NEAR(y0, s.y0, 0.01f) << s.name;
    EXPECT_NEAR(x1, s.x1, 0.01f) << s.name;
    EXPECT_NEAR(y1, s.y1, 0.01f) << s.name;
    // The texture keeps its rate: the canvas's own pixels sample it as before.
    const float perX = 1.f / (q.w * box.scale), perY = 1.f / (q.h * box.scale);
    EXPECT_NEAR(v[0].uv.x, before.uv.x + (v[0].position.x - before.position.x) * perX, 1e-4f) << s.name;
    EXPECT_NEAR(v[0].uv.y, before.uv.y + (v[0].position.y - before.position.y) * perY, 1e-4f) << s.name;
  }
}

}  // namespace
}  // namespace soft
