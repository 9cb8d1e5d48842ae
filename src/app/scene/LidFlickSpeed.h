// Keeps the lid's flick length at one speed whatever the frame rate: the lid takes a step of
// at least `closeDrag` in one frame as a flick, and a frame's step is the finger's travel over
// one frame, so at 120 frames a second the same flick makes steps half as long.
#pragma once

#include "app/lighter/CoverLighter.h"
#include "platform/engine/scene/Component.h"

namespace app {

class LidFlickSpeed : public engine::Component {
 public:
  engine::Ref<CoverLighter> lid;
  float flickSpeed = 2400;  // canvas units a second: 40 a frame at 60 frames a second

  bool NeedsFrames() const override { return false; }  // it follows frames, asks for none

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace app
