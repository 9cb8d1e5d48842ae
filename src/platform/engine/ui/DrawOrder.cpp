// Root ranking and the depth-first walk with canvas-group state.
#include "platform/engine/ui/DrawOrder.h"

#include <algorithm>
#include <vector>

#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {
namespace {

using Visit = std::function<void(SceneObject&, const GroupState&)>;

// Ranks the root objects of the active and persistent scenes, then walks each tree depth first,
// passing active objects to the visitor with their group state. The state travels by value, so a
// group affects its own subtree and not its siblings.
void Walk(SceneObject& o, GroupState state, const Visit& visit) {
  if (!o.ActiveInHierarchy()) return;
  state = CanvasGroup::ApplyGroupsOn(o, state);
  visit(o, state);
  for (SceneObject* child : o.Children()) Walk(*child, state, visit);
}

}  // namespace

void VisitInDrawOrder(World& world, const Visit& visit) {
  struct Ranked {
    SceneObject* root;
    int order;
  };
  std::vector<Ranked> roots;
  for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
    for (SceneObject* root : scene->Roots()) {
      const Canvas* c = root->GetComponent<Canvas>();
      // A disabled canvas ranks its root as 0, as if it had none.
      roots.push_back({root, c && c->IsActiveAndEnabled() ? c->sortingOrder : 0});
    }
  // Stable, so equal orders keep scene order.
  std::stable_sort(roots.begin(), roots.end(), [](const Ranked& a, const Ranked& b) { return a.order < b.order; });
  for (const Ranked& r : roots) Walk(*r.root, {}, visit);
}

}  // namespace engine
