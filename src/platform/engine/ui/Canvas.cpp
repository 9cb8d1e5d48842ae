// Canvas placement.
#include "platform/engine/ui/Canvas.h"

#include "platform/engine/scene/World.h"

namespace engine {

// Keeps the canvas rect centred on its object: at 800x600, {-400, -300, 800, 600} around position
// (400, 300, 0).
Rect Canvas::LocalRect() const {
  const Vec2 size = GetWorld().CanvasSize();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

void Canvas::OnAttach() {
  const Vec2 size = GetWorld().CanvasSize();
  GetTransform().SetPosition({size.x * 0.5f, size.y * 0.5f, 0});
}

}  // namespace engine
