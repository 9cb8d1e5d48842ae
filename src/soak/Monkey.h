// The monkey: random input a person or a phone could produce (fingers pressing, dragging,
// flicking and lifting, keys, accelerometer readings, time scales), one frame at a time from a
// seed so a run replays exactly. Leans on engine::Input, the AccelerometerFeed and the clock.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/input/Input.h"

namespace engine {
class World;
}

namespace soak {

// Points (canvas units, y down as on a screenshot) where a scene's controls sit; the monkey
// aims a share of its presses and drags at them, the rest anywhere on or near the canvas.
struct HotSpot {
  engine::Vec2 point{0, 0};
  float radius = 60;
  // The stroke the control wants (canvas units a frame, y down): a drag from here mostly
  // follows it. Zero: any direction.
  engine::Vec2 stroke{0, 0};
};

class Monkey {
 public:
  explicit Monkey(std::uint32_t seed, std::vector<HotSpot> hotSpots = {});

  // Writes this frame's actions into `world` (borrowed for the call): before the world steps.
  void Act(engine::World& world);
  // Lifts every finger, lets go of every key and puts the time scale back to 1 (the monkey
  // stops setting it): what a person leaving the phone alone looks like.
  void Release(engine::World& world);

  int Frame() const { return frame_; }
  std::uint32_t Seed() const { return seed_; }
  // The time scale the monkey last set; 1 before it set any.
  float TimeScaleSet() const { return timeScale_; }
  // How often it has set the time scale, so a check can tell a new setting from an equal one.
  int TimeScaleSettings() const { return timeScaleSettings_; }
  // The latest actions, oldest first, each "frame N: what".
  std::vector<std::string> LastActions() const { return {history_.begin(), history_.end()}; }

 private:
  struct Finger {
    int id = 0;
    engine::Vec2 position{0, 0};  // canvas units, y up, as Input holds them
    engine::Vec2 velocity{0, 0};  // canvas units a frame, for drags and flicks
    engine::TouchPhase phase = engine::TouchPhase::Began;
  };

  void Note(std::string what);
  // A point to press, and the stroke of the hot spot it fell in (zero: none).
  std::pair<engine::Vec2, engine::Vec2> RandomPoint(engine::World& world);
  void PressFinger(engine::World& world);
  void MoveFingers(engine::World& world);
  void LiftFinger(engine::World& world, std::size_t index);
  void PressKey(engine::World& world);
  void SetAcceleration(engine::World& world);
  void SetTimeScale(engine::World& world);
  void PublishTouches(engine::World& world);

  std::uint32_t seed_;
  engine::Random random_;
  std::vector<HotSpot> hotSpots_;
  std::vector<Finger> fingers_;
  std::vector<std::pair<engine::Key, int>> heldKeys_;  // key, frames left
  std::deque<std::string> history_;
  float timeScale_ = 1;
  int timeScaleSettings_ = 0;
  int frame_ = 0;
};

}  // namespace soak
