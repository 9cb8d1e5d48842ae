// The flame in a moving phone: the accelerometer's part beyond gravity (and the gyroscope's
// turn, where there is one) swings the flame against the phone's motion, flutters it while
// the phone is swung, and a violent swing blows it out. Readings at or over the lid's jerk
// belong to the lid: they shake the flame but never count towards blowing it out.
#pragma once

#include <optional>

#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/scene/FlameFlicker.h"
#include "app/scene/FlameSway.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/scene/Component.h"

namespace app {

// Tells the phone's own motion from its tilt, reading by reading. Gravity is tracked as what
// the reading settles on: quickly while the reading weighs 1 g (the phone only turns), slowly
// while it weighs more or less (the phone is pushed), and turned by the gyroscope when one
// reports; a sudden change short of a jerk is taken as a turn at once. What is left over is the phone's acceleration;
// its leaky sum is the phone's speed, which is what the air does to a real flame.
class SwingMeter {
 public:
  float tiltFollow = 12;    // 1/s: gravity's follow while the reading weighs 1 g
  float pushFollow = 1.5f;  // 1/s: while it weighs more or less, or under a gyroscope
  float weightTolerance = 0.08f;
  // g between two readings: a change this sudden short of a jerk is no push (a turn, a
  // script's step, the Home key): gravity is taken to be the new reading at once.
  float turnStep = 0.5f;     // g: how far from 1 g a reading still looks like a turn
  float speedLeak = 3;       // 1/s: the speed forgets, so drift never adds up
  float alongWeight = 0.5f;  // air along the flame (up and down) only stretches it
  float flutterFrom = 0.3f;  // m/s of air across the flame: it starts to flutter
  float outSpeed = 0.65f;    // m/s of air across the flame: a violent swing
  float outHold = 0.05f;     // s the speed must stay over outSpeed
  float jerkG = 1.5f;        // a reading this heavy is the lid's jerk
  float jerkSettle = 0.5f;   // s after a jerk before motion counts again

  // Starts afresh at rest, taking `reading` as gravity.
  void Reset(engine::Vec3 reading);
  // One reading (g) `dt` seconds after the last; `rate` the gyroscope's (rad/s), if any.
  void Step(engine::Vec3 reading, std::optional<engine::Vec3> rate, float dt);

  engine::Vec3 Gravity() const { return gravity_; }
  // The reading beyond gravity, in g: the opposite of the phone's acceleration.
  engine::Vec3 Linear() const { return linear_; }
  // The phone's speed in m/s along its own axes.
  engine::Vec3 Speed() const { return speed_; }
  // The speed the flame feels: across it in full, along it by alongWeight.
  float AirSpeed() const;
  // 0 calm to 1 at the blow-out speed.
  float Flutter() const;
  // The air speed has stood over outSpeed for outHold, outside a jerk and its settling.
  bool Violent() const { return violent_; }
  bool InJerk() const { return jerkLeft_ > 0; }

 private:
  bool started_ = false;
  engine::Vec3 gravity_{0, -1, 0};
  engine::Vec3 last_{0, -1, 0};
  engine::Vec3 linear_{0};
  engine::Vec3 speed_{0};
  float over_ = 0, jerkLeft_ = 0;
  bool violent_ = false;
};

class FlameWave : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }  // follows the input's acceleration
  engine::Ref<Flame> flame;
  engine::Ref<FlameSway> sway;
  engine::Ref<FlameFlicker> flicker;
  engine::Ref<CoverLighter> lid;  // its jerk threshold; 1.5 g without it
  // The swing per g of the phone's acceleration (the rest point's lean under a steady push).
  // The flame's own tilt reads the whole reading and leans 400 per g the other way, so the
  // flame shows the difference.
  float leanPerG = 800;
  // The lean per m/s of the phone's speed: the air the moving flame meets.
  float leanPerSpeed = 260;
  float maxPush = 420;

  const SwingMeter& Meter() const { return meter_; }

 protected:
  void Describe(engine::Inspector& out) const override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  SwingMeter meter_;
  bool wasLit_ = false;
};

}  // namespace app
