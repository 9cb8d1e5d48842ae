// The keyframe animator: poses its object's transform between keyframes by a fractional state
// value, and can tween that value. Leans on the tween layer and the world's component lookup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace app {

// The static calls act on World::Current(); the pointer FindAnimator returns is valid until
// that animator is destroyed.
class UxStateAnimator : public engine::Component {
 public:
  // One keyframe: local position, local rotation as Euler angles in degrees, local scale.
  struct State {
    engine::Vec3 pos{0, 0, 0};
    engine::Vec3 rot{0, 0, 0};
    engine::Vec3 scale{1, 1, 1};
  };

  // Whether the animator belongs to a loaded scene rather than a template.
  bool isScene = true;
  std::string nameObj;
  // Keyframes at state values 0, 1, 2 ...
  std::vector<State> stateList;
  rx::ReactiveProperty<float> stateValue{0};
  tween::TweenHandle mainTween;

  // Both act on the scene animators of the name whose objects are active in the hierarchy.
  static void SetStateValue(std::string_view nameAnim, float valueAnim);
  static void PlayAnima(std::string_view nameAnim, float time, float start, float end, tween::Ease easy,
                        bool isCurrentPos);
  // The first scene animator of the name, active or not; null when there is none.
  static UxStateAnimator* FindAnimator(std::string_view nameAnim);

  // Kills the running tween and tweens the value from `start` (or from where it stands).
  void TweenAnimator(float time, float start, float end, tween::Ease easy, bool isCurrentPos);
  // Poses the transform for the current value; a value outside [0, last index) changes nothing.
  void Change();

 protected:
  void OnAttach() override { isScene = Owner().GetScene() != nullptr; }
  void OnActivate() override;
  void OnDeactivate() override { Change(); }
  void Describe(engine::Inspector& out) const override;
};

}  // namespace app
