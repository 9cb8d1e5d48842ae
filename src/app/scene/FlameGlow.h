// The flame's light on its surroundings: each frame sets the glow images' alpha from how big
// the flame is drawn (its root's scale and its length). The light holds steady through the
// flame's flicker: the glows are most of the screen, and a steady glow lets a frame repaint
// only the flame and the sparks.
// Leans on the view's handles (LighterView.h).
#pragma once

#include <array>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace app {

class FlameGlow : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }  // follows the flame's transform
  engine::Ref<engine::SceneObject> flame;              // the root scaled to show and hide the flame
  engine::Ref<engine::SceneObject> bonesTrans;         // its x scale is the length, 100 upright
  struct Glow {
    engine::Ref<engine::Image> image;
    float alpha = 1;  // at full flame
  };
  std::array<Glow, 3> glows;

  // How bright the flame's light is, 0 out .. about 1 full (a little more at its overshoot).
  float Brightness() const;

 protected:
  // Late, so this frame's tweens and shakes are already applied.
  void OnLateUpdate() override;
};

}  // namespace app
