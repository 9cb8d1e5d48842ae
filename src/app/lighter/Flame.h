// The lighter's flame: lights on any spark message, grows in with an overshoot, flickers by two
// repeating shakes, and while it burns leans against the sideways tilt and shortens away from
// upright, read from the accelerometer. Leans on the message broker, tweens, shakes and the
// bone rig that follows bonesTrans, ikMainTrans and ikDopTrans.
#pragma once

#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Routine.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/rx/ReactiveProperty.h"

namespace app {

// The flame's pose for an accelerometer reading (g): its length (the bone root's x scale,
// 10 to 110, 100 upright) and its lean (the main target's local x, -500 to 500).
struct FlameTiltPose {
  float length;
  float lean;
};
FlameTiltPose FlameTiltFor(engine::Vec3 a);

// Its own transform is scaled to show and hide it. Scene references are weak: a missing or
// destroyed one is skipped (and logged at start).
class Flame : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }  // follows the input's acceleration
  engine::Ref<engine::SceneObject> flameTrans;         // the visible body; its scale is shaken
  engine::Ref<engine::SceneObject> bonesTrans;         // the bone root; its x scale is the length
  engine::Ref<engine::SceneObject> ikMainTrans;        // the main target; its local x is the lean
  engine::Ref<engine::SceneObject> ikDopTrans;         // the secondary target; its position is shaken
  float timeShake = 0.1f;                              // each shake, and the pause between shake starts
  float timeStartFlame = 0.3f;                         // lighting; going out takes half of it
  float timeAcelFlame = 0.1f;                          // tilt sampling period and tilt tween duration

  // Any component may set it; false puts the flame out.
  rx::ReactiveProperty<bool> isOn{false};
  // The latest accelerometer reading (g), taken only while the flame burns.
  rx::ReactiveProperty<engine::Vec3> acceleration;

 protected:
  void Describe(engine::Inspector& out) const override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void OnOff(bool on);
  void Tilt(engine::Vec3 a);
  engine::Routine CrtShake();
};

}  // namespace app
