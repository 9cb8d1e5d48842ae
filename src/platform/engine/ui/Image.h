// A picture on a UI rect: a sprite (or a plain colour rect without one) drawn whole, as a
// nine-slice, or partly filled. Leans on RectTransform for its rect and on the object's
// world transform, so a turned or scaled object draws turned or scaled. Without a rect
// transform on its object an image draws nothing and takes no hits (the same holds for Text).
#pragma once

#include <memory>

#include "platform/engine/render/Graphic.h"
#include "platform/engine/render/Texture.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

  // Shared with whoever loaded it; none draws a plain colour rect.
  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  // Horizontal and vertical fills of a sprite with a border show its nine-slice, cut at the fill.
  float fillAmount = 1;  // 0..1; values outside are clamped
  bool fillClockwise = true;
  // Sliced: whether the middle cell is drawn.
  bool fillCenter = true;
  // Simple and Filled: shrink the drawn rect to the sprite's aspect, centred in the rect.
  bool preserveAspect = false;
  bool raycastTarget = true;

  void Draw(DrawList& list, const DrawContext& ctx) const override;
  bool IsRaycastTarget() const override { return raycastTarget; }
  void Describe(Inspector& out) const override;

  // The rect the sprite covers in local space for Simple and Filled (after preserveAspect);
  // none without a rect transform.
  std::optional<Rect> DrawnRect() const;
};

// Draws `localRect` of `transform`'s local plane whole, with `sprite` (none: plain colour):
// the simple image's quad, for widgets that draw boxes of their own.
void DrawLocalRect(DrawList& list, const DrawContext& ctx, const Transform& transform, const Rect& localRect,
                   Color color, const Sprite* sprite, BlendMode blend, const SceneObject* source);

}  // namespace engine
