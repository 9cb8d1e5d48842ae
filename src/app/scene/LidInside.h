// The open lid's inside: once the lid is turned past half open, the picture of its inner side
// (a neutral steel shell tinted for the finish the outer face shows) covers the outer face, and
// the cam spring beside the hinge bends as the cam rides over it, most halfway, relaxed at either
// stop. Follows the lid's drawn turn, whatever turns it (a drag, its bounce, the demo's
// timeline); closed, the lid looks as it always did. Sits on the view's root.
#pragma once

#include <string_view>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace app {

class LidInside : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }  // follows the lid's turn
  engine::Ref<engine::SceneObject> coverTrans;         // the lid, turned about z
  engine::Ref<engine::Image> outer;                    // the lid's outer face: its sprite names the finish
  engine::Ref<engine::Image> inside;                   // drawn over it, same rectangle
  engine::Ref<engine::SceneObject> camSpring;          // turned about its foot
  float openAngle = -120;                              // the lid's turn fully open, degrees
  engine::Vec2 swap{0.45f, 0.55f};                     // openness over which the inside fades in
  float springBend = 10;                               // degrees, at the cam's lobe

  // The lid's openness as drawn, from its turn: 0 closed, 1 open.
  float DrawnOpen() const;
  // The inside's tint for a lid sprite: brass and copper are lined in their own metal, the
  // black finish in dark steel, the rest in bright steel.
  static engine::Color TintFor(std::string_view lidSprite);

 protected:
  void OnLateUpdate() override;

 private:
  const engine::Sprite* tinted_ = nullptr;
  float posedFor_ = -1;  // the openness the spring was last bent for
};

}  // namespace app
