// The accelerometer's arbitration. The keys are advanced whenever the sensor is silent, so a
// held arrow keeps turning under a script as it did before one; while the sensor speaks they
// rest, and pick up where they were if it goes quiet (a gamepad unplugged).
#include "platform/engine/input/AccelerometerFeed.h"

#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"

namespace engine {

AccelerometerFeed::AccelerometerFeed(World& world)
    : world_(world), sensor_(world.GetPlatform().services.Find<MotionSource>()) {
  hook_ = world_.AddFrameHook(FramePhase::Early, [this] { Update(); });
  wake_ = world_.AddWakeSource([this](double& at) {
    if ((sensor_ && sensor_->Changing()) || (keys_ && keys_->Changing())) at = world_.GetClock().realtime;
  });
}

void AccelerometerFeed::Write(Vec3 reading, Source source) {
  Input::Of(world_).SetAcceleration(reading);
  current_ = source;
}

void AccelerometerFeed::SetScripted(std::optional<Vec3> reading) {
  scripted_ = reading;
  if (scripted_ && !(sensor_ && sensor_->Reading())) Write(*scripted_, Source::Script);
}

std::optional<Vec3> AccelerometerFeed::RotationRate() const {
  if (current_ != Source::Sensor || !sensor_) return std::nullopt;
  return sensor_->RotationRate();
}

void AccelerometerFeed::SetKeys(MotionSource* keys) { keys_ = keys; }

void AccelerometerFeed::Update() {
  if (sensor_) {
    sensor_->Advance();
    if (const std::optional<Vec3> r = sensor_->Reading()) return Write(*r, Source::Sensor);
  }
  if (keys_) keys_->Advance();
  if (scripted_) return Write(*scripted_, Source::Script);
  if (keys_)
    if (const std::optional<Vec3> r = keys_->Reading()) return Write(*r, Source::Keys);
  current_ = Source::None;
}

}  // namespace engine
