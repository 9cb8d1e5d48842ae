// Sensor and gamepad accelerometers. A gamepad held level in front of the user reports like
// an upright phone, so both go through the same conversion.
#include "platform/sdl/SdlMotion.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/core/Log.h"

namespace sdl {
namespace {

std::string OrUnknown(const char* name) { return name ? name : "unnamed"; }

}  // namespace

engine::Vec3 AccelerationInG(float x, float y, float z) {
  // SDL reports the reaction to gravity; the engine reports gravity itself.
  return engine::Vec3(x, y, z) * (-1.f / SDL_STANDARD_GRAVITY);
}

SdlMotion::~SdlMotion() {
  for (const Pad& p : pads_) SDL_GameControllerClose(p.controller);
  if (sensor_) SDL_SensorClose(sensor_);
  if (gyro_) SDL_SensorClose(gyro_);
  if (started_) SDL_QuitSubSystem(started_);
}

void SdlMotion::Open() {
  for (Uint32 flag : {SDL_INIT_SENSOR, SDL_INIT_GAMECONTROLLER}) {
    if (SDL_InitSubSystem(flag) == 0)
      started_ |= flag;
    else
      engine::Log::Info(std::string("motion: SDL subsystem unavailable: ") + SDL_GetError());
  }
  if (started_ & SDL_INIT_SENSOR) {
    for (int i = 0; i < SDL_NumSensors() && !sensor_; ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      sensor_ = SDL_SensorOpen(i);
      if (sensor_) {
        sensorId_ = SDL_SensorGetInstanceID(sensor_);
        engine::Log::Info(std::string("motion: accelerometer ") + OrUnknown(SDL_SensorGetName(sensor_)));
      }
    }
    for (int i = 0; i < SDL_NumSensors() && sensor_ && !gyro_; ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
      gyro_ = SDL_SensorOpen(i);
      if (gyro_) {
        gyroId_ = SDL_SensorGetInstanceID(gyro_);
        engine::Log::Info(std::string("motion: gyroscope ") + OrUnknown(SDL_SensorGetName(gyro_)));
      }
    }
  }
  // Gamepads present at start-up also arrive as added events; opening them here means the
  // first frame can read them already.
  if (started_ & SDL_INIT_GAMECONTROLLER)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
  if (!HasSource()) engine::Log::Info("motion: no accelerometer or motion gamepad; the arrow keys tilt the phone");
}

void SdlMotion::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instanceId == id; })) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  if (!SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) ||
      SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) != 0) {
    SDL_GameControllerClose(pad);  // no motion: the rumble opens its own handle if it wants one
    return;
  }
  // The gyroscope is a bonus: without it the accelerometer alone tells tilt from motion.
  if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_GYRO))
    SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_GYRO, SDL_TRUE);
  pads_.push_back({pad, id});
  engine::Log::Info(std::string("motion: gamepad ") + OrUnknown(SDL_GameControllerName(pad)) + " tilts the phone");
}

void SdlMotion::ClosePad(std::int32_t instanceId) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instanceId == instanceId; });
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  engine::Log::Info("motion: gamepad disconnected");
  // Without any source the keys take over again.
  if (!HasSource()) {
    reading_.reset();
    rotation_.reset();
  }
}

// A reading that is not finite is a faulty report: the last good one stands.
void SdlMotion::Take(engine::Vec3 reading) {
  if (std::isfinite(reading.x) && std::isfinite(reading.y) && std::isfinite(reading.z)) reading_ = reading;
}

void SdlMotion::TakeRotation(engine::Vec3 rate) {
  if (std::isfinite(rate.x) && std::isfinite(rate.y) && std::isfinite(rate.z)) rotation_ = rate;
}

void SdlMotion::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (started_ & SDL_INIT_GAMECONTROLLER) OpenPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
    case SDL_CONTROLLERSENSORUPDATE:
      if (e.csensor.sensor == SDL_SENSOR_ACCEL)
        Take(AccelerationInG(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]));
      // SDL's gyroscope turns about the same axes as its accelerometer, in rad/s.
      if (e.csensor.sensor == SDL_SENSOR_GYRO) TakeRotation({e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]});
      break;
    case SDL_SENSORUPDATE:
      if (sensor_ && e.sensor.which == sensorId_)
        Take(AccelerationInG(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]));
      if (gyro_ && e.sensor.which == gyroId_) TakeRotation({e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]});
      break;
    default: break;
  }
}

}  // namespace sdl
