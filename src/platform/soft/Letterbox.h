// Where the reference canvas sits inside the window: the largest canvas-shaped rectangle,
// centred, with bars on the two other sides. Pure arithmetic, shared by drawing and input.
#pragma once

#include "platform/engine/core/Math.h"

namespace soft {

struct Letterbox {
  engine::Vec2 canvas{1080, 1920};  // canvas units
  engine::Vec2 output{540, 960};    // renderer pixels
  engine::Vec2 window{540, 960};    // window coordinates of mouse events (differ on high-DPI)
  float scale = 0.5f;               // pixels per canvas unit
  engine::Vec2 offset{0, 0};        // top-left pixel of the canvas

  static Letterbox Fit(engine::Vec2 canvas, engine::Vec2 output, engine::Vec2 window);

  // Canvas point (y down) to output pixel.
  engine::Vec2 ToPixels(engine::Vec2 canvasPoint) const { return offset + canvasPoint * scale; }
  // Window point (y down) to canvas units with the origin bottom left and y up, as input wants.
  // Points over the bars map outside 0..canvas.
  engine::Vec2 WindowToCanvas(engine::Vec2 windowPoint) const;

  friend bool operator==(const Letterbox&, const Letterbox&) = default;
};

}  // namespace soft
