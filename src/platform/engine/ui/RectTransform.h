// The rectangle of a UI object, laid out against its parent's rectangle by anchors, pivot and
// size. The object's Transform stays the one source of truth for position: the anchored
// position is derived from the local position and written back into it. Leans on Transform.
#pragma once

#include <array>
#include <optional>

#include "platform/engine/scene/Component.h"

namespace engine {

class RectTransform final : public Component {
 public:
  // Fractions of the parent's rect; equal min and max make a point anchor, different ones stretch.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  // Fraction of the own rect that sits at the local position.
  Vec2 pivot{0.5f, 0.5f};
  // Size added to the distance between the anchors (the plain size for point anchors).
  Vec2 sizeDelta{100, 100};

  // The pivot's offset from its anchor reference point, in the parent's local units.
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // The rect in this object's local space (the pivot at the origin).
  Rect LocalRect() const;
  // The parent's rect in the parent's local space: its rect transform, or the whole canvas for
  // a canvas or a root (whose local space is world space).
  Rect ParentRect() const;
  // Local rect corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> WorldCorners() const;
  // Where a canvas point falls in this object's local plane (see CanvasToLocal below).
  std::optional<Vec2> CanvasToLocal(Vec2 canvasPoint) const;
  bool ContainsCanvasPoint(Vec2 canvasPoint) const;

  // Fills the parent: anchors at its corners, zero size delta, zero anchored position.
  void Stretch();

  // The screen rect (ScreenRects::OfRect).
  void Describe(Inspector& out) const override;

 private:
  Vec2 AnchorReference(const Rect& parent) const;
};

// Where a canvas point (a world x, y, looking along z) meets the local plane z = 0 of
// `transform`; none when that plane is turned edge-on.
std::optional<Vec2> CanvasToLocal(const Transform& transform, Vec2 canvasPoint);

// The local rect of an object: its canvas' rect, its rect transform's, or none.
std::optional<Rect> LocalRectOf(const SceneObject& object);

}  // namespace engine
