// Base of everything that draws: images, text, particles, meshes. The scene renderer calls
// Draw on every enabled graphic of every active object in draw order (see DrawOrder.h): canvases
// by sorting order, then parents before children, siblings in order, so later siblings draw on top.
#pragma once

#include "platform/engine/render/DrawList.h"
#include "platform/engine/scene/Component.h"

namespace engine {

struct DrawContext {
  Vec2 canvasSize{1080, 1920};
  // Product of the canvas-group alphas above the object being drawn.
  float alpha = 1;
  // Canvas point of a world point: y flips to point down.
  Vec2 ToCanvas(Vec3 world) const { return {world.x, canvasSize.y - world.y}; }
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  BlendMode blend = BlendMode::Alpha;
  // Multiplied over `color` without replacing it; buttons tint their target graphic with it.
  Color tint = Color::White();

  virtual void Draw(DrawList& list, const DrawContext& ctx) const = 0;
  const Graphic* AsGraphic() const final { return this; }
  // Whether pointer raycasts may hit this graphic (within its object's rect transform).
  virtual bool IsRaycastTarget() const { return false; }

  // color x tint, with the alpha of the canvas groups above.
  Color FinalColor(const DrawContext& ctx) const { return FinalColor(color, ctx); }
  // `base` x tint with the groups' alpha: for the further parts a widget draws.
  Color FinalColor(Color base, const DrawContext& ctx) const {
    return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * ctx.alpha};
  }
};

}  // namespace engine
