// Value noise on a hashed lattice, and the flame's pulse built from it.
#include "app/scene/FlameFlicker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"

namespace app {

namespace {

float FlickerLattice(std::uint32_t seed, std::int64_t i) {
  std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(i) * 0x85EBCA77u ^
                    static_cast<std::uint32_t>(i >> 32) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2 - 1;
}

// A flame's pulse: an oscillation at about 6 Hz whose phase wanders (its rate drifts between
// about 4 and 8 Hz) and whose strength swells and fades, with a fine tremble over it. Plain
// value noise would put most of its energy at the slowest rates instead.
float FlickerChannel(std::uint32_t seed, float t) {
  constexpr float kTau = 6.2831853f;
  const float phase = kTau * (6.f * t + 0.45f * FlickerNoise(seed, t, 1.3f)) + static_cast<float>(seed % 97);
  const float strength = 0.65f + 0.35f * FlickerNoise(seed + 101, t, 2.f);
  return 0.8f * strength * std::sin(phase) + 0.2f * FlickerNoise(seed + 202, t, 23.f);
}

}  // namespace

float FlickerNoise(std::uint32_t seed, float t, float hz) {
  const double x = static_cast<double>(t) * hz;
  const double cell = std::floor(x);
  const float f = static_cast<float>(x - cell);
  const auto i = static_cast<std::int64_t>(cell);
  const float s = f * f * (3 - 2 * f);
  return FlickerLattice(seed, i) + (FlickerLattice(seed, i + 1) - FlickerLattice(seed, i)) * s;
}

bool FlameFlicker::NeedsFrames() const {
  const engine::SceneObject* root = flame.Get();
  return root && root->GetTransform().LocalScale().y > 0;
}

void FlameFlicker::OnLateUpdate() {
  const float dt = GetWorld().GetClock().deltaTime;
  const float asked = std::clamp(flutterAsked_, 0.f, 1.f);
  flutterAsked_ = 0;
  flutter_ = std::max(asked, flutterFade > 0 ? flutter_ - dt / flutterFade : 0.f);
  if (!NeedsFrames()) return;
  // A disturbed flame's pulse runs up to three times as fast and swings twice as far.
  time_ += dt * (1 + 2 * flutter_);
  const float wild = 1 + flutter_;
  const float t = time_;
  // The layers share most of each channel, so the flame moves as one body, with a little
  // of their own so the core slips about inside the outer flame.
  const float width = FlickerChannel(seed, t);
  const float side = FlickerChannel(seed + 1000, t);
  const float along = FlickerChannel(seed + 2000, t);
  const float bright = FlickerChannel(seed + 3000, t);
  brightness_ = 1 + wild * brightnessAmount * std::clamp(1.4f * bright, -1.f, 1.f);
  for (std::size_t k = 0; k < layers.size(); ++k) {
    Layer& l = layers[k];
    engine::BoneRig* rig = l.rig.Get();
    if (!rig) continue;
    const std::uint32_t own = seed + 5000 + 100 * static_cast<std::uint32_t>(k);
    const float mine = std::clamp(l.own, 0.f, 1.f), shared = 1 - mine;
    const float w = shared * width + mine * FlickerChannel(own, t);
    const float x = shared * side + mine * FlickerChannel(own + 1, t);
    const float y = shared * along + mine * FlickerChannel(own + 2, t);
    rig->width = l.width * (1 + wild * l.widthAmount * std::clamp(1.4f * w, -1.f, 1.f));
    rig->tipOffset = wild * engine::Vec2{l.tipAmount.x * x, l.tipAmount.y * y};
    // A dim moment also cools it towards red.
    engine::Color c = l.color;
    c.a = std::clamp(l.color.a * brightness_, 0.f, 1.f);
    c.g *= 1 - 0.25f * (1 - std::min(brightness_, 1.f));
    c.b *= 1 - 0.5f * (1 - std::min(brightness_, 1.f));
    rig->color = c;
  }
}

void FlameFlicker::Describe(engine::Inspector& out) const {
  out.Add("brightness", brightness_);
  out.Add("flutter", flutter_);
}

}  // namespace app
