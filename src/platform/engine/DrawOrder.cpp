// Root ranking and the depth-first walk with canvas-group state.
#include "platform/engine/DrawOrder.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

using Visit = std::function<void(const SceneObject&, const GroupState&)>;

// Visits active objects in the order they are drawn. The roots of the active and persistent scenes
// are ranked by canvas sorting order, then each tree is walked parent first. The group state is
// passed by value, so a group affects its own object and descendants but not its siblings.
void Walk(const SceneObject& o, GroupState state, const Visit& visit) {
  if (!o.ActiveInHierarchy()) return;
  for (const auto& c : o.Components())
    if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->IsActiveAndEnabled()) state = g->Apply(state);
  visit(o, state);
  for (const SceneObject* child : o.Children()) Walk(*child, state, visit);
}

}  // namespace

void VisitInDrawOrder(World& world, const Visit& visit) {
  struct Ranked {
    const SceneObject* root;
    int order;
  };
  std::vector<Ranked> roots;
  for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
    for (const SceneObject* root : scene->Roots()) {
      const Canvas* c = root->GetComponent<Canvas>();
      // A root without an enabled canvas ranks as 0, so negative orders come before it.
      roots.push_back({root, c && c->IsActiveAndEnabled() ? c->sortingOrder : 0});
    }
  // The sort must be stable: roots of equal order keep their scene order, with the active scene's
  // before the persistent one's.
  std::stable_sort(roots.begin(), roots.end(), [](const Ranked& a, const Ranked& b) { return a.order < b.order; });
  for (const Ranked& r : roots) Walk(*r.root, {}, visit);
}

}  // namespace engine
