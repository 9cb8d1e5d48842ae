// Gates the wheel's flash emitter on its spark emitter: the flash emits (at whatever rate it
// was last given) only while the sparks do, so a rate left behind after the last strike does
// not keep the wheel flashing. Sits on the flash emitter's object.
#pragma once

#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/scene/Component.h"

namespace app {

class SparkFlash : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }  // follows the sparks
  engine::Ref<engine::ParticleEmitter> sparks;

 protected:
  void OnUpdate() override;
};

}  // namespace app
