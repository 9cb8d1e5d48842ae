// The monkey's choices. Rates are per frame and low, so gestures last long enough to do
// something (a drag crosses the lid, a tilt is held) while every kind still comes often.
#include "soak/Monkey.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/scene/World.h"
#include "soak/SoakScene.h"

namespace soak {
namespace {

// Note drops the oldest entry beyond this many, so a failure report from MonkeyBackend shows at
// most the last 12 actions.
constexpr std::size_t kHistory = 12;
constexpr std::size_t kMaxFingers = 3;

std::string Point(engine::Vec2 p) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return buffer;
}

}  // namespace

// The multiplication wraps at 32 bits and spreads neighbouring seeds apart: seed 1 starts the
// generator at 2654435762, seed 2 at 1013904227. seed_ keeps the plain value, which the replay
// line prints.
Monkey::Monkey(std::uint32_t seed, std::vector<HotSpot> hotSpots)
    : seed_(seed), random_(seed * 2654435761u + 1), hotSpots_(std::move(hotSpots)) {}

void Monkey::Note(std::string what) {
  history_.push_back("frame " + std::to_string(frame_) + ": " + std::move(what));
  if (history_.size() > kHistory) history_.pop_front();
}

// One roll picks the kind of point: below 0.35 a hot spot, above 0.93 the wide area, otherwise the
// canvas. Without hot spots the low rolls fall through to the canvas too.
std::pair<engine::Vec2, engine::Vec2> Monkey::RandomPoint(engine::World& world) {
  const engine::Vec2 canvas = world.CanvasSize();
  const float roll = random_.Value();
  if (roll < 0.35f && !hotSpots_.empty()) {
    const HotSpot& spot = hotSpots_[static_cast<std::size_t>(random_.Range(0, static_cast<int>(hotSpots_.size())))];
    // Hot spots count y downwards and Input upwards, so the point is mirrored in the canvas
    // height: y 1380 on a canvas 1920 high becomes 540. A stroke is a direction and only changes
    // sign, {0, 25} to {0, -25}.
    const engine::Vec2 p = spot.point + random_.InsideUnitCircle() * spot.radius;
    return {{p.x, canvas.y - p.y}, {spot.stroke.x, -spot.stroke.y}};
  }
  // Now and then well off the canvas, as far as a finger leaving the screen gets.
  if (roll > 0.93f) return {{random_.Range(-canvas.x, 2 * canvas.x), random_.Range(-canvas.y, 2 * canvas.y)}, {}};
  return {{random_.Range(0.f, canvas.x), random_.Range(0.f, canvas.y)}, {}};
}

void Monkey::PressFinger(engine::World& world) {
  Finger f;
  // Ids are reused from the lowest free one, as the platform hands them out.
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& g) { return g.id == id; })) {
      // With ids 0 and 2 held, the new finger gets 1. A finger lifted this frame still holds its
      // id until PublishTouches drops it.
      f.id = id;
      break;
    }
  const auto [point, stroke] = RandomPoint(world);
  f.position = point;
  // Mostly drags (along the control's stroke where it has one), some still presses.
  const float kind = random_.Value();
  // With a stroke, 60% of presses follow it, 20% drag in a random direction and 20% stay still;
  // without one, 80% drag at random.
  if (stroke != engine::Vec2{0, 0} && kind < 0.6f)
    f.velocity = stroke * random_.Range(0.5f, 2.f);
  else if (kind < 0.8f)
    f.velocity = random_.InsideUnitCircle() * 25.f;
  fingers_.push_back(f);
  engine::Input::Of(world).PointerDown(f.position, f.id);
  Note("finger " + std::to_string(f.id) + " down at " + Point(f.position));
}

// The finger stays in fingers_ as Ended, so indices hold while MoveFingers walks the list.
// PublishTouches must follow, to report the end once and remove the finger.
void Monkey::LiftFinger(engine::World& world, std::size_t index) {
  Finger& f = fingers_[index];
  f.phase = engine::TouchPhase::Ended;
  engine::Input::Of(world).PointerUp(f.position, f.id);
  Note("finger " + std::to_string(f.id) + " up at " + Point(f.position));
}

void Monkey::MoveFingers(engine::World& world) {
  engine::Input& input = engine::Input::Of(world);
  const engine::Vec2 canvas = world.CanvasSize();
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    Finger& f = fingers_[i];
    if (f.phase == engine::TouchPhase::Ended) continue;
    // One roll a frame: 4% lift, 3% flick, 5% take a new drag velocity, and the rest carry on as
    // they were.
    const float roll = random_.Value();
    if (roll < 0.04f) {
      LiftFinger(world, i);
      continue;
    }
    if (roll < 0.07f) {
      // A flick: one long, fast step.
      f.velocity = random_.InsideUnitCircle() * 220.f;
      Note("finger " + std::to_string(f.id) + " flicks " + Point(f.velocity));
    } else if (roll < 0.12f) {
      f.velocity = random_.InsideUnitCircle() * 30.f;
    }
    if (f.velocity == engine::Vec2{0, 0}) continue;
    // A finger may go one canvas size past each edge, the same reach as RandomPoint's widest
    // presses.
    f.position = glm::clamp(f.position + f.velocity, -canvas, 2.f * canvas);
    f.phase = engine::TouchPhase::Moved;
    input.PointerMove(f.position, f.id);
  }
}

void Monkey::PressKey(engine::World& world) {
  static constexpr std::array kKeys = {
      engine::Key::Escape, engine::Key::Left,      engine::Key::Right, engine::Key::Up, engine::Key::Down,
      engine::Key::J,      engine::Key::Home,      engine::Key::T,     engine::Key::F1, engine::Key::Space,
      engine::Key::Return, engine::Key::Backspace, engine::Key::Tab,   engine::Key::A};
  const engine::Key key = kKeys[static_cast<std::size_t>(random_.Range(0, static_cast<int>(kKeys.size())))];
  // A key already down is skipped; a second entry would send its KeyUp while the first still
  // counts as held.
  if (std::any_of(heldKeys_.begin(), heldKeys_.end(), [&](const auto& h) { return h.first == key; })) return;
  // Arrows are tilts, held for a while; the rest are taps.
  const bool arrow = key == engine::Key::Left || key == engine::Key::Right || key == engine::Key::Up ||
                     key == engine::Key::Down;
  // Act counts down before it presses, so a tap's 1 runs out in the next Act and the key is down
  // for one frame.
  heldKeys_.emplace_back(key, arrow ? random_.Range(1, 90) : 1);
  engine::Input::Of(world).KeyDown(key);
  Note("key " + std::string(engine::KeyName(key)));
}

void Monkey::SetAcceleration(engine::World& world) {
  static constexpr std::array<engine::Vec3, 9> kReadings = {
      engine::Vec3{0, -1, 0},   engine::Vec3{0, 1, 0},       engine::Vec3{0, 0, 0},
      engine::Vec3{16, 16, 16}, engine::Vec3{-16, -16, -16}, engine::Vec3{16, -16, 0},
      engine::Vec3{0, 0, -16},  engine::Vec3{0, -1, 2},      engine::Vec3{-1, 0, 0}};
  engine::Vec3 a;
  // Half the readings come from the fixed list of extremes and rest positions. In the other half
  // the braces draw x, y and z strictly left to right, which a seed's replay depends on.
  if (random_.Value() < 0.5f)
    a = kReadings[static_cast<std::size_t>(random_.Range(0, static_cast<int>(kReadings.size())))];
  else
    a = {random_.Range(-16.f, 16.f), random_.Range(-16.f, 16.f), random_.Range(-16.f, 16.f)};
  world.Service<engine::AccelerometerFeed>().SetScripted(a);
  Note("accel " + Number(a.x) + " " + Number(a.y) + " " + Number(a.z));
}

void Monkey::SetTimeScale(engine::World& world) {
  static constexpr std::array kScales = {0.f, 0.001f, 0.25f, 1.f, 1.f, 10.f, 100.f};
  timeScale_ = kScales[static_cast<std::size_t>(random_.Range(0, static_cast<int>(kScales.size())))];
  // Counted even when the scale drawn equals the old one: TimeScaleRestored compares this count to
  // see that a start screen's reset no longer applies.
  ++timeScaleSettings_;
  world.GetClock().timeScale = timeScale_;
  Note("timescale " + Number(timeScale_));
}

void Monkey::PublishTouches(engine::World& world) {
  std::vector<engine::Touch> touches;
  touches.reserve(fingers_.size());
  for (const Finger& f : fingers_) touches.push_back({f.id, f.position, f.phase});
  engine::Input::Of(world).SetTouches(std::move(touches));
  // Only after the copy above are ended fingers dropped and the others set to Stationary, so
  // Began, Moved and Ended each last one published frame.
  std::erase_if(fingers_, [](const Finger& f) { return f.phase == engine::TouchPhase::Ended; });
  for (Finger& f : fingers_) f.phase = engine::TouchPhase::Stationary;
}

// The order of random draws is what makes a seed replay, so adding, removing or moving one changes
// every later action. Fingers move before a new one is pressed, which leaves the new one at its
// pressed point, still Began, when PublishTouches runs.
void Monkey::Act(engine::World& world) {
  ++frame_;
  engine::Input& input = engine::Input::Of(world);
  for (auto& [key, left] : heldKeys_)
    if (--left <= 0) input.KeyUp(key);
  std::erase_if(heldKeys_, [](const auto& h) { return h.second <= 0; });

  MoveFingers(world);
  if (fingers_.size() < kMaxFingers && random_.Value() < (fingers_.empty() ? 0.06f : 0.01f)) PressFinger(world);
  if (random_.Value() < 0.02f) PressKey(world);
  if (random_.Value() < 0.01f) SetAcceleration(world);
  // A popup or an advert owns the time scale while it is up and puts its own back after.
  if (random_.Value() < 0.004f && !PopupOpen(world)) SetTimeScale(world);
  PublishTouches(world);
}

// Does not advance frame_, so its notes carry the number of the last Act.
void Monkey::Release(engine::World& world) {
  engine::Input& input = engine::Input::Of(world);
  for (std::size_t i = 0; i < fingers_.size(); ++i) LiftFinger(world, i);
  PublishTouches(world);
  for (const auto& held : heldKeys_) input.KeyUp(held.first);
  heldKeys_.clear();
  world.Service<engine::AccelerometerFeed>().SetScripted(engine::Vec3{0, -1, 0});
  timeScale_ = 1;
  ++timeScaleSettings_;
  world.GetClock().timeScale = 1;
  Note("released everything, timescale 1");
}

}  // namespace soak
