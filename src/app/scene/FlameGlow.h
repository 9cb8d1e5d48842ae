// The flame's light on its surroundings: each frame sets the glow images' alpha, size and place
// from the flame as it is drawn: how far it is shown (its root's scale), how long the rig lays
// it (the lean stretches it), where its middle stands (the glows slide with the lean) and the
// flicker's brightness. Leans on the view's handles (LighterView.h).
#pragma once

#include <array>

#include "app/scene/FlameFlicker.h"
#include "platform/engine/render/BoneRig.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace app {

class FlameGlow : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }  // follows the flame
  engine::Ref<engine::SceneObject> flame;              // the root scaled to show and hide the flame
  engine::Ref<engine::BoneRig> rig;                    // the outer layer, upright at 100 x its restLength
  engine::Ref<FlameFlicker> flicker;                   // optional: its brightness
  struct Glow {
    engine::Ref<engine::Image> image;
    float alpha = 1;   // at full flame
    float follow = 1;  // how much of the flame's sideways and downward shift it takes
    // How much of the flicker's brightness it takes. A glow that takes none repaints only when
    // the flame lights, goes out, shortens or leans, which matters for the big ones: each
    // change repaints everything under them.
    float flicker = 1;
  };
  std::array<Glow, 3> glows;
  float shrink = 0.45f;  // the share of a glow's size that goes with the flame's length

 protected:
  void OnStart() override;
  // Late, so this frame's tweens, sway and flicker are already applied.
  void OnLateUpdate() override;

 private:
  struct Rest {
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 scale{1, 1, 1};
  };
  std::array<Rest, 3> rest_;
  // The drawn length of `pose` (the rig's, without the flicker's jitter) over the upright
  // length, 0 with no rig.
  float LengthShare(const engine::BoneRig::Curve& pose) const;
  // Without the flicker: as far as the flame is shown, times its reach.
  float SteadyBrightness(float lengthShare) const;
  // How far the middle of `pose` has moved from where it stands upright at full length, in
  // world units.
  engine::Vec2 MiddleShift(const engine::BoneRig::Curve& pose) const;
};

}  // namespace app
