// The flame's sway: the rigs aim at `follower`, which chases the tweened lean target `goal`
// through a damped spring, so a change of tilt swings the flame past its new lean and lets it
// settle there. Both are children of the same object; the spring works in its local space.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace app {

class FlameSway : public engine::Component {
 public:
  bool NeedsFrames() const override;  // until the follower rests on the goal
  engine::Ref<engine::SceneObject> goal;
  engine::Ref<engine::SceneObject> follower;
  float frequency = 2.4f;  // undamped, Hz
  float damping = 0.3f;    // ratio: under 1 overshoots; 0.3 swings past by about a third

  // Outside forces on the flame (a breath, a finger, a swing), in the goal's local units.
  // Push moves the spring's rest point for this frame only (pushes add up); call it every
  // frame the force lasts, before the late update. Kick adds to the swing's speed once.
  void Push(engine::Vec2 offset) { push_ += offset; }
  void Kick(engine::Vec2 velocity) { velocity_ += velocity; }

 protected:
  void Describe(engine::Inspector& out) const override;
  void OnStart() override;
  // Late, so this frame's tween of the goal is already applied.
  void OnLateUpdate() override;

 private:
  engine::Vec2 velocity_{0, 0};
  engine::Vec2 push_{0, 0};
};

}  // namespace app
