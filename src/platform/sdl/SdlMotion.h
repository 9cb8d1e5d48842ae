// The phone's accelerometer from SDL: the device's own accelerometer sensor where it has one,
// and the accelerometer of a motion-sensing gamepad while one is connected; the gyroscope of
// either beside it where there is one. Readings arrive
// as SDL events; the backend hands every event to Handle. The world hears it as its
// Platform's engine::MotionSource. SDL's headers stay in the .cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/MotionSource.h"

union SDL_Event;
struct _SDL_Sensor;
struct _SDL_GameController;

namespace sdl {

// SDL's accelerometer reading in m/s² (at rest it points away from the earth: +y upright) to
// the engine's reading in g along the phone's axes (upright is (0, -1, 0)).
engine::Vec3 AccelerationInG(float x, float y, float z);

class SdlMotion : public engine::MotionSource {
 public:
  SdlMotion() = default;
  ~SdlMotion() override;
  SdlMotion(const SdlMotion&) = delete;
  SdlMotion& operator=(const SdlMotion&) = delete;

  // Starts SDL's sensor and game-controller subsystems and opens what is there; logs what it
  // found. Without either subsystem it simply never reads anything.
  void Open();
  // Opens gamepads as they arrive, forgets them as they leave, keeps the latest reading.
  void Handle(const SDL_Event& event);

  // The latest reading in g; none until a sensor or gamepad has reported.
  std::optional<engine::Vec3> Reading() const override { return reading_; }
  // The latest gyroscope reading in rad/s; none without a gyroscope.
  std::optional<engine::Vec3> RotationRate() const override { return rotation_; }
  bool HasSource() const { return sensor_ != nullptr || !pads_.empty(); }

 private:
  void OpenPad(int deviceIndex);
  void ClosePad(std::int32_t instanceId);
  void Take(engine::Vec3 reading);
  void TakeRotation(engine::Vec3 rate);

  struct Pad {
    _SDL_GameController* controller;
    std::int32_t instanceId;
  };
  _SDL_Sensor* sensor_ = nullptr;
  std::int32_t sensorId_ = -1;
  _SDL_Sensor* gyro_ = nullptr;
  std::int32_t gyroId_ = -1;
  std::vector<Pad> pads_;  // gamepads with an accelerometer
  std::uint32_t started_ = 0;
  std::optional<engine::Vec3> reading_;
  std::optional<engine::Vec3> rotation_;
};

}  // namespace sdl
