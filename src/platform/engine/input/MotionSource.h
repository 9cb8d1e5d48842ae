// A source of accelerometer readings: a device's sensor or a motion-sensing gamepad (given to
// the world through its Platform's services), or a stand-in such as the keyboard's tilt.
// AccelerometerFeed decides which one the world hears.
#pragma once

#include <optional>

#include "platform/engine/core/Math.h"

namespace engine {

class MotionSource {
 public:
  virtual ~MotionSource() = default;
  // The latest reading in g along the phone's axes (upright is (0, -1, 0)); none while the
  // source has nothing to report (no device, or none has spoken yet).
  virtual std::optional<Vec3> Reading() const = 0;
  // The latest gyroscope reading in radians a second about the same axes (right-handed);
  // none for a source without one.
  virtual std::optional<Vec3> RotationRate() const { return std::nullopt; }
  // Moves a source that integrates over time (keys held down) on by the frame being stepped;
  // the feed calls it once a frame, and only while the source can be heard.
  virtual void Advance() {}
  // Whether its reading may change from frame to frame without input: a sensor that speaks
  // does, always; a stand-in only while it moves by itself.
  virtual bool Changing() const { return Reading().has_value(); }
};

}  // namespace engine
