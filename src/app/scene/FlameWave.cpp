// The swing meter and the flame's answer to it.
#include "app/scene/FlameWave.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "app/progress/UxPreferences.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kWaveStandardGravity = 9.80665f;  // m/s² per g
constexpr float kWaveLongestStep = 0.1f;          // s: a longer gap is read as this long
constexpr float kWaveKickG = 1.5f;                // heavier readings swing no further
}  // namespace

void SwingMeter::Reset(Vec3 reading) {
  gravity_ = last_ = reading;
  linear_ = speed_ = Vec3{0};
  over_ = jerkLeft_ = 0;
  violent_ = false;
  started_ = true;
}

void SwingMeter::Step(Vec3 reading, std::optional<Vec3> rate, float dt) {
  if (!(dt > 0)) return;
  if (!started_) Reset(reading);
  dt = std::min(dt, kWaveLongestStep);
  const float weight = glm::length(reading);
  if (weight >= jerkG) jerkLeft_ = jerkSettle;

  // No push changes the reading this suddenly short of a jerk: the phone was turned (or a
  // script or the Home key set it), so the new reading is where gravity is.
  const bool turned = glm::length(reading - last_) >= turnStep && weight < jerkG;
  last_ = reading;
  if (turned) gravity_ = reading;

  float follow = pushFollow;
  if (rate) {
    // Fixed in the world, gravity turns the other way in the phone's own frame.
    gravity_ -= glm::cross(*rate, gravity_) * dt;
  } else {
    const float off = (weight - 1) / weightTolerance;
    follow += (tiltFollow - pushFollow) * std::exp(-off * off);
  }
  gravity_ += (reading - gravity_) * std::min(1.f, follow * dt);
  linear_ = reading - gravity_;

  if (jerkLeft_ > 0) {
    // The lid's jerk and the phone's rebound after it are no swing.
    jerkLeft_ -= dt;
    speed_ = Vec3{0};
    over_ = 0;
    violent_ = false;
    return;
  }
  speed_ = (speed_ - linear_ * (kWaveStandardGravity * dt)) * std::exp(-speedLeak * dt);
  over_ = AirSpeed() >= outSpeed ? over_ + dt : 0;
  violent_ = over_ >= outHold;
}

float SwingMeter::AirSpeed() const { return glm::length(Vec3(speed_.x, alongWeight * speed_.y, speed_.z)); }

float SwingMeter::Flutter() const {
  const float bySpeed = std::clamp((AirSpeed() - flutterFrom) / (outSpeed - flutterFrom), 0.f, 1.f);
  return std::max(bySpeed, jerkSettle > 0 ? std::clamp(jerkLeft_ / jerkSettle, 0.f, 1.f) : 0.f);
}

void FlameWave::OnStart() { meter_.Reset(engine::Input::Of(GetWorld()).Acceleration()); }

void FlameWave::OnUpdate() {
  engine::World& world = GetWorld();
  Flame* f = flame.Get();
  if (!f || !UxPreferences::Of(world).waveEnabled.Value()) {
    wasLit_ = false;
    return;
  }
  const Vec3 a = engine::Input::Of(world).Acceleration();
  // Each lighting starts from rest: what the phone did before the flame caught is gone.
  if (!f->isOn.Value() || !wasLit_) {
    meter_.Reset(a);
    wasLit_ = f->isOn.Value();
    return;
  }
  if (const CoverLighter* l = lid.Get()) meter_.jerkG = l->forceAcel;
  meter_.Step(a, world.Service<engine::AccelerometerFeed>().RotationRate(), world.GetClock().deltaTime);

  if (FlameSway* s = sway.Get()) {
    // The flame lags behind the phone: pushed right, the phone leaves it leaning left, and
    // the air it meets on the way holds it there until the phone stops.
    const Vec3 lin = glm::clamp(meter_.Linear(), Vec3(-kWaveKickG), Vec3(kWaveKickG));
    const float w = 2 * glm::pi<float>() * s->frequency;
    s->Kick(leanPerG * w * w * world.GetClock().deltaTime * Vec2(lin.x, 0.5f * lin.y));
    Vec2 wind = -leanPerSpeed * Vec2(meter_.Speed().x, 0.5f * meter_.Speed().y);
    if (const float l = glm::length(wind); l > maxPush) wind *= maxPush / l;
    s->Push(wind);
  }
  if (FlameFlicker* fl = flicker.Get()) fl->Flutter(meter_.Flutter());
  if (meter_.Violent()) {
    engine::Log::Info("flame: blown out by a swing of the phone");
    f->isOn.SetValue(false);
  }
}

void FlameWave::Describe(engine::Inspector& out) const {
  out.Add("speed", meter_.Speed());
  out.Add("flutter", meter_.Flutter());
}

}  // namespace app
