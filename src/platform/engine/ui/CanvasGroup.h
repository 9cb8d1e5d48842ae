// A group over a UI subtree: its alpha multiplies everything drawn beneath it, and its flags
// gate pointer input to everything inside. Leans on SceneObject for the parent walk.
#pragma once

#include "platform/engine/scene/Component.h"

namespace engine {

// The combined effect of the groups above an object.
struct GroupState {
  float alpha = 1;
  // False: objects inside hear no pointer events; a hit on them is still absorbed.
  bool interactable = true;
  // False: raycasts pass through objects inside to whatever lies below.
  bool blocksRaycasts = true;
};

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // When set, groups above this one have no effect inside it.
  bool ignoreParentGroups = false;

  // `outer` combined with this group (which must be active and enabled to count).
  GroupState Apply(GroupState outer) const;
  // `outer` combined with every active, enabled group on `object` itself.
  static GroupState ApplyGroupsOn(const SceneObject& object, GroupState outer);
  // The state at `object`, from every active and enabled group on it and its ancestors.
  static GroupState StateAt(const SceneObject& object);

  void Describe(Inspector& out) const override;
};

}  // namespace engine
