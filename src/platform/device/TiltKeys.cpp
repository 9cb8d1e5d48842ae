// Keyboard tilt: integrates held arrows into two angles and turns gravity by them.
// Leans on engine::AccelerometerFeed, which calls Advance once a frame while it listens.
#include "platform/device/TiltKeys.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"

namespace device {

TiltKeys::TiltKeys(engine::World& world) : world_(world) { world_.Service<engine::AccelerometerFeed>().SetKeys(this); }

TiltKeys::~TiltKeys() {
  if (auto* feed = world_.ExistingService<engine::AccelerometerFeed>()) feed->SetKeys(nullptr);
}

void TiltKeys::Advance() {
  const engine::Input& in = engine::Input::Of(world_);
  const float dt = world_.GetClock().unscaledDeltaTime;
  using engine::Key;
  if (in.KeyHeld(Key::Left)) roll_ -= degreesPerSecond * dt;
  if (in.KeyHeld(Key::Right)) roll_ += degreesPerSecond * dt;
  if (in.KeyHeld(Key::Up)) pitch_ += degreesPerSecond * dt;
  if (in.KeyHeld(Key::Down)) pitch_ -= degreesPerSecond * dt;
  roll_ = std::remainder(roll_, 360.f);
  pitch_ = std::clamp(pitch_, -90.f, 90.f);
  if (in.KeyPressedThisFrame(Key::Home)) roll_ = pitch_ = 0;
  if (in.KeyPressedThisFrame(Key::J)) jerkLeft_ = jerkSeconds;

  // Upright the phone feels gravity along -y. Turning it clockwise (right) brings its right
  // edge down, so gravity moves towards +x; tipping its top away moves gravity towards -z.
  const float r = glm::radians(roll_), p = glm::radians(pitch_);
  reading_ = {std::sin(r) * std::cos(p), -std::cos(r) * std::cos(p), -std::sin(p)};
  if (jerkLeft_ > 0) {
    reading_.z -= jerkG;  // a shove towards the user's face
    jerkLeft_ -= dt;
  }
}

}  // namespace device
