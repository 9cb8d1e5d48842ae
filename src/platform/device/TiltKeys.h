// The phone's accelerometer on a keyboard: arrow keys tilt the phone (gravity turns
// smoothly), J gives a jerk of about 2 g, Home stands it upright again. Writes the engine
// input's acceleration every frame; a real sensor, when the host has one, writes instead.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Signal.h"

namespace engine {
class World;
}

namespace device {

class TiltKeys {
 public:
  explicit TiltKeys(engine::World& world);
  TiltKeys(const TiltKeys&) = delete;
  TiltKeys& operator=(const TiltKeys&) = delete;

  float degreesPerSecond = 120;  // how fast a held arrow turns the phone
  float jerkG = 2;
  float jerkSeconds = 0.05f;
  bool enabled = true;

  // Roll about the screen's normal (left/right) and pitch about its x axis (up/down), degrees.
  float Roll() const { return roll_; }
  float Pitch() const { return pitch_; }
  engine::Vec3 Reading() const { return reading_; }

 private:
  void Update();

  engine::World& world_;
  float roll_ = 0, pitch_ = 0, jerkLeft_ = 0;
  engine::Vec3 reading_{0, -1, 0};
  engine::Connection hook_;  // last, so it is disconnected first
};

}  // namespace device
