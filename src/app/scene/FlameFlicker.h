// The flame's own unsteadiness, on top of the component's shakes: each frame it sets the rig
// layers' width, tip and colour from layered, seeded noise (most of it at 4 to 8 Hz), so the
// flame breathes in width and brightness and its tip licks about. The noise runs on game
// time from a fixed seed, so a scripted run shows the same flicker every time.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/engine/render/BoneRig.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace app {

// Smooth noise in -1..1 over time t (s), its detail at about `hz`; the same for the same seed.
float FlickerNoise(std::uint32_t seed, float t, float hz);

class FlameFlicker : public engine::Component {
 public:
  bool NeedsFrames() const override;       // while the flame shows
  engine::Ref<engine::SceneObject> flame;  // hidden at a y scale of 0
  struct Layer {
    engine::Ref<engine::BoneRig> rig;
    float width = 0;                  // at rest
    engine::Color color{1, 1, 1, 1};  // at rest; its alpha is scaled by the brightness
    float widthAmount = 0.12f;        // the width's swing, a fraction of it
    engine::Vec2 tipAmount{20, 36};   // the tip's swing, sideways and along, in the rig's units
    float own = 0.2f;                 // the share of its noise not shared with the other layers
  };
  std::array<Layer, 4> layers;  // drawn back to front
  std::uint32_t seed = 14;
  float brightnessAmount = 0.16f;  // the brightness's swing about 1

  // This frame's brightness, about 1 - brightnessAmount .. 1 + brightnessAmount.
  float Brightness() const { return brightness_; }

  // A disturbed flame (a breath, a swing): 0 calm to 1 wild. Flickers faster and wider, the
  // strongest call of a frame wins, and it calms down over about flutterFade seconds.
  void Flutter(float amount) { flutterAsked_ = std::max(flutterAsked_, amount); }
  float Fluttering() const { return flutter_; }
  float flutterFade = 0.35f;

 protected:
  void Describe(engine::Inspector& out) const override;
  // Late, with the flame's tweens applied; the rigs read it when they draw.
  void OnLateUpdate() override;

 private:
  float time_ = 0;
  float brightness_ = 1;
  float flutter_ = 0, flutterAsked_ = 0;
};

}  // namespace app
