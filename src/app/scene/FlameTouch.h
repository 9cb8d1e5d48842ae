// A finger in the flame: dragged through it, the flame bends away from the finger and springs
// back once it has passed; held in it, the lighter's top warms up (a warm glow creeping over
// the chimney and the body with a shimmer of heat) and cools again when let go. It takes no
// pointer events: it watches the first finger, and only a press that no control takes (the
// lid, the wheel, the buttons) is the flame's, so every drag there stays theirs.
#pragma once

#include "app/lighter/Flame.h"
#include "app/scene/FlameFlicker.h"
#include "app/scene/FlameSway.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Image.h"

namespace app {

class FlameTouch : public engine::Component {
 public:
  bool NeedsFrames() const override { return touching_ || heat_ > 0; }
  engine::Ref<Flame> flame;
  // Its goal is the flame's own pose, and the goal's parent the frame the finger is read in.
  engine::Ref<FlameSway> sway;
  engine::Ref<FlameFlicker> flicker;
  engine::Ref<engine::SceneObject> bones;  // its x scale is the flame's length, 100 upright
  engine::Ref<engine::Image> warmGlow;     // additive, over the chimney and the body's top
  engine::Ref<engine::Image> chimney;      // tinted as it warms
  float flameHeight = 400;                 // at length 100, in the sway's units
  float reach = 130;                       // how near the flame's axis a finger bends it
  float maxBend = 480;                     // the tip's furthest bend
  float warmSeconds = 2;                   // held this long, the lighter is warm through
  float coolSeconds = 3;
  float glowAlpha = 0.9f;  // the warm glow at its warmest

  // 0 cold to 1 warm through, eased.
  float Warmth() const;
  // The first finger is in the lit flame this frame.
  bool Touching() const { return touching_; }

 protected:
  void Describe(engine::Inspector& out) const override;
  void OnUpdate() override;

 private:
  // Whether a press at `p` lands on nothing that takes pointer events.
  bool PressIsFree(engine::Vec2 p);
  void Bend(engine::Vec2 finger);
  void ShowWarmth();

  bool ownPress_ = false;  // the held press started clear of every control
  bool touching_ = false;
  float heat_ = 0, shown_ = -1, time_ = 0;
  float side_ = 1;  // which side of the flame the finger was last on (+1 right)
};

}  // namespace app
