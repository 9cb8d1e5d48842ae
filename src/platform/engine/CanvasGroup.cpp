// Combining nested canvas groups.
#include "platform/engine/CanvasGroup.h"

#include <algorithm>
#include <vector>

namespace engine {

// Folds nested canvas groups into one state. StateAt climbs from the object to its root, then
// applies the enabled groups from the root down, because a group that ignores its parents must
// discard what the outer ones gave.
GroupState CanvasGroup::Apply(GroupState outer) const {
  const float a = alpha >= 0 ? std::min(alpha, 1.f) : 0.f;  // NaN counts as 0
  if (ignoreParentGroups) return {a, interactable, blocksRaycasts};
  // Alpha 0.5 inside 0.5 gives 0.25.
  return {outer.alpha * a, outer.interactable && interactable, outer.blocksRaycasts && blocksRaycasts};
}

GroupState CanvasGroup::StateAt(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = &object; o; o = o->Parent()) chain.push_back(o);
  GroupState state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const CanvasGroup* g : (*it)->GetComponents<CanvasGroup>())
      if (g->IsActiveAndEnabled()) state = g->Apply(state);
  return state;
}

}  // namespace engine
