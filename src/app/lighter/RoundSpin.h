// The flint wheel: each downward drag step of its drag area turns it, a fast step throws
// sparks and a strong one publishes the spark message and plays the grinding sound. Leans on
// UxDrager, the message broker (MsgBase) and UxSound.
#pragma once

#include "platform/engine/core/Ref.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace app {

class UxDrager;

// Scene references are weak: a missing or destroyed one is skipped (and logged at start).
// While the drag area's hit area ignores the pointer, the wheel ignores its drag steps too,
// so a finger that was on the wheel before it became untouchable strikes nothing.
class RoundSpin : public engine::Component {
 public:
  engine::Ref<UxDrager> drager;                             // the wheel's drag area
  engine::Ref<engine::SceneObject> roundTrans;              // turned about its own z axis
  engine::Ref<engine::ParticleEmitter> sparkParticke;       // the sparks
  engine::Ref<engine::ParticleEmitter> sparkFlashParticke;  // the flash around them; never started here
  float sparkForFlame = 10;                                 // downward step that lights the flame
  float sparkRateMax = 100;                                 // particles per second

  // One drag step in the drag area's units, negative downwards; judged on its own.
  void WheelStep(float delta);

 protected:
  void OnStart() override;
};

}  // namespace app
