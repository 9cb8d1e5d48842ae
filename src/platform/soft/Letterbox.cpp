// Letterbox fitting and the window-to-canvas mapping of pointer positions.
#include "platform/soft/Letterbox.h"

#include <algorithm>

namespace soft {

Letterbox Letterbox::Fit(engine::Vec2 canvas, engine::Vec2 output, engine::Vec2 window) {
  Letterbox b;
  b.canvas = canvas;
  // At least one pixel each way, so that for a positive canvas the scale stays above zero and
  // WindowToCanvas can divide by it.
  b.output = glm::max(output, engine::Vec2(1, 1));
  b.window = glm::max(window, engine::Vec2(1, 1));
  // A 1080x1920 canvas in 640x960 pixels gives min(0.593, 0.5) = 0.5 and an offset of (50, 0).
  b.scale = std::min(b.output.x / canvas.x, b.output.y / canvas.y);
  b.offset = (b.output - canvas * b.scale) * 0.5f;
  return b;
}

engine::Vec2 Letterbox::WindowToCanvas(engine::Vec2 windowPoint) const {
  const engine::Vec2 pixel = windowPoint * (output / window);
  const engine::Vec2 down = (pixel - offset) / scale;
  return {down.x, canvas.y - down.y};
}

}  // namespace soft
