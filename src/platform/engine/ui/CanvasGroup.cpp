// Combining nested canvas groups.
#include "platform/engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/Inspector.h"

namespace engine {

// Folds the active groups on an object and its ancestors into one GroupState, outermost first, so
// alphas multiply and a false flag persists until a group that ignores its parents replaces the
// state.
GroupState CanvasGroup::Apply(GroupState outer) const {
  const float a = alpha >= 0 ? std::min(alpha, 1.f) : 0.f;  // NaN counts as 0
  // An outer alpha of 0.5 with an own alpha of 0.5 gives 0.5 here, but 0.25 below.
  if (ignoreParentGroups) return {a, interactable, blocksRaycasts};
  return {outer.alpha * a, outer.interactable && interactable, outer.blocksRaycasts && blocksRaycasts};
}

GroupState CanvasGroup::ApplyGroupsOn(const SceneObject& object, GroupState state) {
  for (const auto& c : object.Components())
    if (const auto* g = ComponentAs<const CanvasGroup>(c.get()); g && g->IsActiveAndEnabled()) state = g->Apply(state);
  return state;
}

GroupState CanvasGroup::StateAt(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = &object; o; o = o->Parent()) chain.push_back(o);
  GroupState state;
  // Root first, because a group with ignoreParentGroups must discard only what its ancestors
  // contributed.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = ApplyGroupsOn(**it, state);
  return state;
}

void CanvasGroup::Describe(Inspector& out) const {
  out.Add("alpha", alpha);
  out.Add("interactable", interactable);
  out.Add("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
