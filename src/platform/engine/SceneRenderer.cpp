// Depth-first walk over active objects, asking each enabled graphic to draw.
#include "platform/engine/SceneRenderer.h"

#include "platform/engine/Graphic.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// An inactive object returns before its children are visited, so its whole subtree is left out.
// Its own components draw before its children do.
void DrawObject(const SceneObject& o, DrawList& list, const DrawContext& ctx) {
  if (!o.ActiveInHierarchy()) return;
  for (const auto& c : o.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (const auto* g = dynamic_cast<const Graphic*>(c.get())) g->Draw(list, ctx);
  }
  for (const SceneObject* child : o.Children()) DrawObject(*child, list, ctx);
}

}  // namespace

void BuildDrawList(World& world, DrawList& list) {
  list.Clear();
  DrawContext ctx;
  ctx.canvasSize = world.CanvasSize();
  // The order matters: the persistent scene is walked second, so its graphics draw after the
  // active scene's.
  for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
    for (const SceneObject* root : scene->Roots()) DrawObject(*root, list, ctx);
}

}  // namespace engine
