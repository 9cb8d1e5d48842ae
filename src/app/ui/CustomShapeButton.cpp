// The shaped hit test: a canvas point goes to the image's local rect, then through the sprite's
// layout (nine-slice or stretched) to a texel whose alpha decides the hit.
#include "app/ui/CustomShapeButton.h"

#include <cmath>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/RectTransform.h"

namespace app {

float SlicedTexel(float p, float size, float lowBorder, float highBorder, float ppu, float texStart, float texSize) {
  float lo = lowBorder, hi = highBorder;  // canvas units
  if (lo + hi > size && lo + hi > 0) {
    const float k = size / (lo + hi);
    lo *= k;
    hi *= k;
  }
  const float lowTex = lowBorder * ppu, highTex = highBorder * ppu;
  if (p < lo) return texStart + p * (lowTex / lo);
  if (p > size - hi) return texStart + texSize - (size - p) * (hi > 0 ? highTex / hi : 1.f);
  const float middle = size - lo - hi;
  if (middle <= 0) return texStart + lowTex;
  return texStart + lowTex + (p - lo) / middle * (texSize - lowTex - highTex);
}

void CustomShapeButton::OnStart() { _image = GetComponent<engine::Image>(); }

bool CustomShapeButton::IsRaycastLocationValid(engine::Vec2 canvasPoint) const {
  if (failed_) return true;
  if (!_image) _image = GetComponent<engine::Image>();
  const engine::Image* image = _image.Get();
  if (!image) return true;
  _sprite = image->sprite;
  const engine::Texture* texture = _sprite ? _sprite->texture.get() : nullptr;
  const auto* rt = GetComponent<engine::RectTransform>();
  // Without pixels the image is a plain colour rect, hit everywhere inside.
  if (!texture || !rt) return true;

  const auto local = rt->CanvasToLocal(canvasPoint);
  if (!local) return false;
  const bool sliced = image->type == engine::Image::Type::Sliced;
  // R: the rect the sprite covers; T: the sprite's rect, texels from the texture's bottom.
  const auto drawn = sliced ? std::optional<engine::Rect>(rt->LocalRect()) : image->DrawnRect();
  if (!drawn || drawn->w <= 0 || drawn->h <= 0) return false;
  const engine::Rect& r = *drawn;
  const engine::Rect& s = _sprite->rect;
  const float tx = s.x, ty = static_cast<float>(texture->height) - s.y - s.h;
  const float x = local->x - r.x, y = local->y - r.y;

  float u = 0, v = 0;
  if (sliced) {
    const float ppu = _sprite->pixelsPerUnit > 0 ? _sprite->pixelsPerUnit : 1.f;
    const engine::Vec4 b = _sprite->border;  // left, bottom, right, top
    u = SlicedTexel(x, r.w, b.x, b.z, ppu, tx, s.w);
    v = SlicedTexel(y, r.h, b.y, b.w, ppu, ty, s.h);
  } else {
    u = tx + x * s.w / r.w;
    v = ty + y * s.h / r.h;
  }

  if (!texture->readable) {
    engine::Log::Error(
        "Mask texture not readable, set your sprite to Texture Type 'Advanced' and check 'Read/Write Enabled'\n"
        "Texture '" +
        texture->name + "' is not readable.");
    failed_ = true;
    auto& self = const_cast<CustomShapeButton&>(*this);
    self.GetWorld().Destroy(self);
    return false;
  }
  const int col = static_cast<int>(std::floor(u));
  const int row = texture->height - 1 - static_cast<int>(std::floor(v));
  const auto pixel = texture->Pixel(col, row);
  return pixel && pixel->a > 0;
}

}  // namespace app
