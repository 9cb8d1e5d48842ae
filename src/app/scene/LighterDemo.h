// A scene that shows the lighter alone, driven by a scripted loop instead of its real
// components (lid opening and closing, the flame lighting, leaning and shortening, sparks
// every second, a new skin each cycle), so the look can be judged. Leans on LighterView.
#pragma once

#include "app/scene/LighterView.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/scene/Component.h"

namespace engine {
class World;
}

namespace app {

// What the loop shows at a moment of its cycle.
struct LighterDemoPose {
  float openCover = 0;               // 0 closed .. 1 open
  engine::Vec3 flameScale{1, 0, 0};  // the flame root's: (1, 0, 0) out, 1 lit (overshoots while lighting)
  float tiltDegrees = 0;             // the phone's sideways tilt the flame answers: 0 upright, 90 on its side
};

class LighterDemo : public engine::Component {
 public:
  static constexpr float kCycleSeconds = 12;
  LighterView view;

  // The pose at `seconds` into the cycle (any time; the cycle repeats).
  static LighterDemoPose PoseAt(float seconds);

 protected:
  void OnUpdate() override;

 private:
  void Apply(const LighterDemoPose& pose, float seconds);
  float sparkUntil_ = -1;  // the wheel turns until then
  double last_ = -1;
  int skinCycle_ = 0;  // the first cycle wears the view's own skin
};

// The "lighter" scene: a canvas, the lighter view and the loop.
void BuildLighterDemo(engine::World& world);

}  // namespace app
