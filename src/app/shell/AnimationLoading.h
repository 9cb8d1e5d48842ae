// The loading panel's spinner: a few small images, each swinging left and right at its own
// speed, its height and size following the cosine of where it stands. Runs every frame while
// active, on the game clock, so it stands still at time scale 0.
#pragma once

#include <vector>

#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Image.h"

namespace app {

class AnimationLoading : public engine::Component {
 public:
  struct Oval {
    engine::Ref<engine::Image> img;
    float speed = 0;  // radians per second
  };

  std::vector<Oval> images;
  // Swing amplitudes in the parent's local units: x across, y up.
  engine::Vec2 sinCosV2{0, 0};
  float sizeCircle = 2;
  // World units taken as one radian where the images' world x feeds a cosine. 1 reads the
  // x as it stands; a canvas measured in pixels wants a larger figure, or the cosine turns
  // several times within one swing and the images flicker.
  float unitsPerRadian = 1;

  // A paused game clock (the policy or an advert over the splash) holds it still: no frames.
  bool NeedsFrames() const override { return GetWorld().GetClock().timeScale != 0; }

 protected:
  void OnUpdate() override;
  void Describe(engine::Inspector& out) const override;
};

}  // namespace app
