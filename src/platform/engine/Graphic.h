// Base of everything that draws: images, text, particles, meshes. The scene renderer calls
// Draw on every enabled graphic of every active object, in hierarchy order (parents before
// children, siblings in order), so later siblings draw on top.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/DrawList.h"

namespace engine {

struct DrawContext {
  Vec2 canvasSize{1080, 1920};
  // Canvas point of a world point: y flips to point down.
  Vec2 ToCanvas(Vec3 world) const { return {world.x, canvasSize.y - world.y}; }
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  BlendMode blend = BlendMode::Alpha;

  virtual void Draw(DrawList& list, const DrawContext& ctx) const = 0;
};

}  // namespace engine
