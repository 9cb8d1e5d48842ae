// The one writer of Input's acceleration, with one priority: the sensor (the Platform's
// MotionSource: a device's accelerometer or a motion-sensing gamepad, once it has reported),
// then a script's accel lines, then the keys (TiltKeys or another stand-in). Decided early in
// each frame, before any component reads the input. A world service.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Signal.h"
#include "platform/engine/input/MotionSource.h"

namespace engine {

class World;

class AccelerometerFeed {
 public:
  enum class Source { None, Sensor, Script, Keys };

  // Takes the sensor from the world's platform, if it has one (shared, kept while it lives).
  explicit AccelerometerFeed(World& world);
  AccelerometerFeed(const AccelerometerFeed&) = delete;
  AccelerometerFeed& operator=(const AccelerometerFeed&) = delete;

  // The scripted reading, held until changed; none: no script, or no accel line yet. Shown at
  // once unless the sensor is speaking.
  void SetScripted(std::optional<Vec3> reading);
  // The lowest-priority source; borrowed: its owner clears it (null) before it goes.
  void SetKeys(MotionSource* keys);

  // Who wrote the last reading.
  Source Current() const { return current_; }
  // The sensor's gyroscope while the sensor is what the world hears; none otherwise.
  std::optional<Vec3> RotationRate() const;

 private:
  void Update();
  void Write(Vec3 reading, Source source);

  World& world_;
  std::shared_ptr<MotionSource> sensor_;
  MotionSource* keys_ = nullptr;
  std::optional<Vec3> scripted_;
  Source current_ = Source::None;
  Connection hook_, wake_;
};

}  // namespace engine
