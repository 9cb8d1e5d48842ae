// A small 2D bone rig that bends a sprite along a chain from a root: the chain starts at the
// root bone and leaves it along the bone's local x axis, its length is restLength times the
// bone's x scale, its tip reaches towards the main target, and the secondary target pulls its
// middle (by how far that target has moved from where it first stood). The sprite is laid
// along the curve as a triangle strip, so it bends as one piece from its root. Works in the
// local space of its own object, so the object's scale (a squash to nothing) applies.
#pragma once

#include <memory>

#include "platform/engine/render/Graphic.h"
#include "platform/engine/render/Texture.h"

namespace engine {

class BoneRig : public Graphic {
 public:
  std::shared_ptr<const Sprite> sprite;  // laid with its top at the tip, bottom at the root
  Ref<SceneObject> root;                 // the bone root: its x scale is the length
  Ref<SceneObject> mainTarget;           // where the tip reaches
  Ref<SceneObject> secondTarget;         // its displacement bends the middle
  float restLength = 3;                  // chain length at x scale 1, in this object's units
  float width = 120;                     // strip width, in this object's units
  float baseExtension = 0;               // how far the sprite reaches below the root, as a fraction of the length
  int segments = 16;
  // A chain leaning away from its root's axis is drawn longer, by this fraction times the
  // square of the lean's sine, up to maxLength (0: no cap): a short flame lying over still
  // reaches out where it can be seen.
  float leanStretch = 0;
  float maxLength = 0;
  Vec2 tipOffset{0, 0};  // added to the tip after the pose (a flicker's jitter), this object's units

  // The curve for the current pose, in this object's local space: root, control, tip.
  struct Curve {
    Vec2 root, control, tip;
  };
  Curve Pose() const;
  // The same without tipOffset, exactly: what a jitter-free follower (a glow) reads.
  Curve SteadyPose() const;

  void Draw(DrawList& list, const DrawContext& ctx) const override;

 protected:
  void OnStart() override;

 private:
  // Where `o` stands in this object's space. Descendants are reached through their local
  // matrices, so a squashed (singular) scale on this object cannot spoil the pose.
  Mat4 RelativeMatrix(const SceneObject& o) const;
  Vec2 Local(const SceneObject& o) const { return Vec2(RelativeMatrix(o)[3]); }
  Vec2 secondRest_{0, 0};
  bool haveRest_ = false;
};

}  // namespace engine
