// Phone motions as an accelerometer (and a gyroscope) would report them, for the flame's
// swing meter: each is built from the phone's own path (its position and turn over time) and
// sampled at 60 Hz, the app's frame rate. The reading is in g along the phone's axes, gravity
// itself minus the phone's acceleration (upright at rest: (0, -1, 0)); the gyroscope's in
// rad/s about the same axes. Shared by the tests and the motion bench.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"

namespace motions {

using engine::Vec3;

constexpr float kMotionRate = 60;  // samples a second
constexpr float kMotionG = 9.80665f;
constexpr float kMotionPi = 3.14159265f;

// What the flame should do: sway only, flutter but keep burning, or go out.
enum class Outcome { Sway, Flutter, Out };
inline const char* OutcomeName(Outcome o) {
  return o == Outcome::Sway ? "sway" : o == Outcome::Flutter ? "flutter" : "out";
}

struct Sample {
  Vec3 reading;
  std::optional<Vec3> rate;
};

struct Motion {
  std::string name;
  Outcome expected;
  std::vector<Sample> samples;
};

// The phone's pose at time t: where it is (m, in the world: x right, y up, z towards the
// user) and its roll (about z, clockwise positive, as the arrow keys turn it) and pitch (top
// away positive), radians.
struct Pose {
  Vec3 position{0};
  float roll = 0, pitch = 0;
};

// Samples `pose` over `seconds`: the acceleration by second differences of the path, gravity
// and the acceleration turned into the phone's frame, the turn rates by first differences.
inline std::vector<Sample> Sampled(float seconds, const std::function<Pose(float)>& pose, bool gyro) {
  const float h = 1.f / kMotionRate;
  auto toPhone = [](Vec3 world, const Pose& p) {
    // Undo the pitch (about x), then the roll (about z).
    const float cp = std::cos(p.pitch), sp = std::sin(p.pitch);
    const Vec3 a{world.x, cp * world.y - sp * world.z, sp * world.y + cp * world.z};
    const float cr = std::cos(p.roll), sr = std::sin(p.roll);
    return Vec3{cr * a.x - sr * a.y, sr * a.x + cr * a.y, a.z};
  };
  std::vector<Sample> out;
  for (float t = 0; t < seconds; t += h) {
    const Pose before = pose(t - h), now = pose(t), after = pose(t + h);
    const Vec3 accel = (after.position - 2.f * now.position + before.position) / (h * h);
    const Vec3 felt = Vec3{0, -1, 0} - accel / kMotionG;
    Sample s{toPhone(felt, now), std::nullopt};
    if (gyro) s.rate = Vec3{-(after.pitch - before.pitch) / (2 * h), 0, -(after.roll - before.roll) / (2 * h)};
    out.push_back(s);
  }
  return out;
}

inline float Ease(float x) {
  x = std::fmin(1.f, std::fmax(0.f, x));
  return x * x * (3 - 2 * x);
}

// A side-to-side sweep of `amplitude` m at `hz`, eased in and out over its first and last
// cycle, for `cycles`.
inline Pose Sweep(float t, float amplitude, float hz, float cycles, int axis = 0) {
  const float period = 1 / hz, length = cycles * period;
  const float envelope = Ease(t / period) * Ease((length - t) / period);
  Pose p;
  p.position[axis] = amplitude * envelope * std::sin(2 * kMotionPi * hz * t);
  return p;
}

// A shove of `g` for `seconds` along `direction` in the phone's frame, then a rebound half as
// strong for as long, sampled straight (too brief for a path to show).
inline std::vector<Sample> Shove(Vec3 direction, float g, float seconds, float total) {
  std::vector<Sample> out;
  const float h = 1.f / kMotionRate;
  for (float t = 0; t < total; t += h) {
    Vec3 r{0, -1, 0};
    if (t >= 0.1f && t < 0.1f + seconds) r += direction * g;
    if (t >= 0.1f + seconds && t < 0.1f + 2 * seconds) r -= direction * (0.5f * g);
    out.push_back({r, std::nullopt});
  }
  return out;
}

// Every motion of the table, with and without a gyroscope where it matters.
inline std::vector<Motion> AllMotions() {
  std::vector<Motion> m;
  // Walking with the phone held up: a bob at the step rate, a sway at half of it, a heel
  // strike's thud each step and a small rock of the wrist.
  m.push_back({"walking", Outcome::Sway,
               Sampled(
                   6.f,
                   [](float t) {
                     Pose p;
                     p.position.y = 0.025f * std::sin(2 * kMotionPi * 1.9f * t);
                     p.position.x = 0.02f * std::sin(2 * kMotionPi * 0.95f * t);
                     const float step = (std::fmod(t, 1 / 1.9f) - 0.05f) / 0.03f;
                     p.position.y -= 0.0015f * std::exp(-step * step);
                     p.roll = 0.05f * std::sin(2 * kMotionPi * 0.95f * t + 0.7f);
                     return p;
                   },
                   false)});
  // Turning to look at it: the phone tips back 40 degrees to the eyes while the body turns a
  // quarter round in 1.2 s, the phone 30 cm from its axis.
  m.push_back({"turning to look", Outcome::Sway,
               Sampled(
                   2.5f,
                   [](float t) {
                     Pose p;
                     const float yaw = 0.5f * kMotionPi * Ease((t - 0.2f) / 1.2f);
                     p.position = {0.3f * std::sin(yaw), 0, 0.3f * (std::cos(yaw) - 1)};
                     p.pitch = 0.7f * Ease((t - 0.3f) / 0.8f);
                     return p;
                   },
                   false)});
  for (bool gyro : {false, true}) {
    // Tilting it to the side: 45 degrees in 0.6 s, held, then back.
    m.push_back({gyro ? "tilting to the side (gyro)" : "tilting to the side", Outcome::Sway,
                 Sampled(
                     2.5f,
                     [](float t) {
                       Pose p;
                       p.roll = 0.785f * (Ease((t - 0.2f) / 0.6f) - Ease((t - 1.5f) / 0.6f));
                       return p;
                     },
                     gyro)});
  }
  // The arrow keys' tilt: 120 degrees a second, held for half a second.
  m.push_back({"arrow-key tilt", Outcome::Sway,
               Sampled(
                   1.5f,
                   [](float t) {
                     Pose p;
                     p.roll = 2.094f * std::fmin(0.5f, std::fmax(0.f, t - 0.2f));
                     return p;
                   },
                   false)});
  // A script's readings and the Home key: onto the side in one reading, upside down and light
  // (as a script may say), and back upright in one.
  {
    std::vector<Sample> step;
    for (int i = 0; i < 200; ++i)
      step.push_back({i < 20 || i >= 140 ? Vec3{0, -1, 0} : i < 80 ? Vec3{1, 0, 0} : Vec3{0, 0.7f, 0}, std::nullopt});
    m.push_back({"scripted steps and Home", Outcome::Sway, step});
  }
  // A gentle wave: 4 cm either way at 1 Hz.
  m.push_back({"gentle wave", Outcome::Sway,
               Sampled(
                   4.f, [](float t) { return Sweep(t, 0.04f, 1.f, 4); }, false)});
  // A swing: 9 cm either way at 1.2 Hz (about half a g at its ends).
  m.push_back({"swing", Outcome::Flutter,
               Sampled(
                   4.f, [](float t) { return Sweep(t, 0.09f, 1.2f, 4); }, false)});
  // A swing towards and away from the face, as brisk.
  m.push_back({"swing to the face", Outcome::Flutter,
               Sampled(
                   4.f, [](float t) { return Sweep(t, 0.09f, 1.2f, 4, 2); }, false)});
  for (bool gyro : {false, true}) {
    // A violent swing: 11 cm either way at 1.5 Hz, the wrist rocking with it (a g at its
    // ends: still under the lid's jerk).
    m.push_back({gyro ? "violent swing (gyro)" : "violent swing", Outcome::Out,
                 Sampled(
                     3.f,
                     [](float t) {
                       Pose p = Sweep(t, 0.11f, 1.5f, 4.5f);
                       p.roll = 0.15f * std::sin(2 * kMotionPi * 1.5f * t);
                       return p;
                     },
                     gyro)});
  }
  // As violent, towards and away from the face.
  m.push_back({"violent swing to the face", Outcome::Out,
               Sampled(
                   3.f, [](float t) { return Sweep(t, 0.11f, 1.5f, 4.5f, 2); }, false)});
  // Up and down the phone weighs its own motion on top of gravity, so half a g at the top of
  // a stroke is already the lid's jerk; the air runs along the flame and only stretches it.
  m.push_back({"swing up and down", Outcome::Sway,
               Sampled(
                   4.f, [](float t) { return Sweep(t, 0.07f, 1.3f, 4, 1); }, false)});
  // A shake to light: the wrist's jerk that throws the lid (2.5 g towards the face for 60 ms,
  // then the rebound).
  m.push_back({"shake to light", Outcome::Flutter, Shove({0, 0, -1}, 2.5f, 0.06f, 1.5f)});
  // J: the keys' jerk, 2 g towards the face for 0.05 s.
  m.push_back({"the J key's jerk", Outcome::Flutter, Shove({0, 0, -1}, 2.f, 0.05f, 1.5f)});
  // A knock on the table the phone stands on: one sharp frame up and a ring.
  {
    std::vector<Sample> knock = Shove({0, -1, 0}, 3.f, 1.f / kMotionRate, 1.5f);
    m.push_back({"table knock", Outcome::Flutter, knock});
    m.push_back({"light table knock", Outcome::Sway, Shove({0, -1, 0}, 0.4f, 1.f / kMotionRate, 1.5f)});
  }
  return m;
}

}  // namespace motions
