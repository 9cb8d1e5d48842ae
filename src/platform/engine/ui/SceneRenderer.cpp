// Fills the draw list by asking each enabled graphic to draw, in draw order, with the alpha
// of the canvas groups above it.
#include "platform/engine/ui/SceneRenderer.h"

#include "platform/engine/render/Graphic.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/DrawOrder.h"

namespace engine {

void BuildDrawList(World& world, DrawList& list) {
  list.Clear();
  DrawContext ctx;
  ctx.canvasSize = world.CanvasSize();
  VisitInDrawOrder(world, [&](SceneObject& o, const GroupState& state) {
    ctx.alpha = state.alpha;
    for (const auto& c : o.Components()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (const Graphic* g = c->AsGraphic()) g->Draw(list, ctx);
    }
  });
}

}  // namespace engine
