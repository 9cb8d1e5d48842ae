// The phone's accelerometer on a keyboard: arrow keys tilt the phone (gravity turns
// smoothly), J gives a jerk of about 2 g, Home stands it upright again. The world's
// AccelerometerFeed hears it last, after a sensor and a script; a world service.
#pragma once

#include <optional>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/MotionSource.h"

namespace engine {
class World;
}

namespace device {

class TiltKeys : public engine::MotionSource {
 public:
  // Registers with the world's AccelerometerFeed until destroyed.
  explicit TiltKeys(engine::World& world);
  ~TiltKeys() override;
  TiltKeys(const TiltKeys&) = delete;
  TiltKeys& operator=(const TiltKeys&) = delete;

  float degreesPerSecond = 120;  // how fast a held arrow turns the phone
  float jerkG = 2;
  float jerkSeconds = 0.05f;

  // Roll about the screen's normal (left/right) and pitch about its x axis (up/down), degrees.
  float Roll() const { return roll_; }
  float Pitch() const { return pitch_; }
  std::optional<engine::Vec3> Reading() const override { return reading_; }
  // Reads the keys of the frame being stepped and turns the phone by them.
  void Advance() override;
  // Held keys are the input's to report; only a jerk dies away by itself.
  bool Changing() const override { return jerkLeft_ > 0; }

 private:
  engine::World& world_;
  float roll_ = 0, pitch_ = 0, jerkLeft_ = 0;
  engine::Vec3 reading_{0, -1, 0};
};

}  // namespace device
