// The lighter's live sounds: a burning loop whose volume follows how big the flame is drawn,
// a soft whoomp when the flame catches, and the wheel's grind, two loops (the rasp and the
// flint's brighter crackle) whose loudness follows how fast the wheel turns, so a slow roll
// is a quiet, dull scrape and a fast strike a loud, bright one. Clips go through UxSound, so
// the sound switch mutes them; while it is off the loops do not even run.
// Leans on the view's handles (LighterView.h) and the flame's on switch.
#pragma once

#include <string_view>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace app {

class Flame;

class LighterSound : public engine::Component {
 public:
  static constexpr std::string_view BURN_CLIP_NAME = "burn";
  static constexpr std::string_view IGNITE_CLIP_NAME = "ignite";
  static constexpr std::string_view GRIND_CLIP_NAME = "grind";
  static constexpr std::string_view GRIT_CLIP_NAME = "grit";

  // Frames only while the grind dies away; the flame's own tweens and flicker ask for theirs.
  bool NeedsFrames() const override { return wheelSpeed_ > 0 || grind_.level > 0; }

  engine::Ref<engine::SceneObject> flame;       // the root scaled to show and hide the flame
  engine::Ref<engine::SceneObject> bonesTrans;  // its x scale is the length, 100 upright
  engine::Ref<Flame> flameState;                // its switching on is the catch
  engine::Ref<engine::SceneObject> wheel;       // turned about its z axis by the thumb
  float burnVolume = 0.7f;                      // at full flame
  float grindVolume = 0.9f;                     // at full speed
  float gritVolume = 0.8f;
  float fullSpeed = 1500;  // degrees per second of the wheel that sound at full grind
  float stillSpeed = 20;   // below this the wheel counts as still

  // The levels set this frame, 0..1 (0 while the sound switch is off), and the wheel's
  // smoothed speed in degrees per second.
  float BurnLevel() const { return burn_.level; }
  float GrindLevel() const { return grind_.level; }
  float GritLevel() const { return grit_.level; }
  float WheelSpeed() const { return wheelSpeed_; }

 protected:
  void Describe(engine::Inspector& out) const override;
  void OnStart() override;
  // Late, so this frame's tweens and the wheel's turn are already applied.
  void OnLateUpdate() override;
  void OnDeactivate() override;

 private:
  struct Loop {
    std::string_view clip;
    engine::Ref<engine::AudioSource> source;
    float level = 0;
  };
  void Drive(Loop& loop, float level);
  float WheelAngle() const;

  Loop burn_{BURN_CLIP_NAME, {}, 0};
  Loop grind_{GRIND_CLIP_NAME, {}, 0};
  Loop grit_{GRIT_CLIP_NAME, {}, 0};
  float wheelAngle_ = 0;
  float wheelSpeed_ = 0;
  bool wasOn_ = false;
};

}  // namespace app
