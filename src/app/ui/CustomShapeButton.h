// A hit filter that lets an image take the pointer only where its sprite is not transparent.
// Leans on the image's sprite pixels (engine::Texture::Pixel) and its rect transform.
#pragma once

#include <memory>

#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerHandlers.h"

namespace app {

// Sits beside an Image. After an unreadable texture it logs, removes itself and the image
// falls back to its plain rectangle.
class CustomShapeButton : public engine::Component, public engine::HitFilter {
 public:
  bool IsRaycastLocationValid(engine::Vec2 canvasPoint) const override;

 protected:
  void OnStart() override;

 private:
  // The lookup happens lazily too: the event system may ask before the first frame.
  mutable engine::Ref<engine::Image> _image;
  mutable std::shared_ptr<const engine::Sprite> _sprite;
  mutable bool failed_ = false;
};

// Where a point of a nine-slice image, measured along one axis from the rect's low edge,
// falls in the texture (texels from the texture's low edge). Borders are in canvas units, `ppu`
// texels each, and shrink in proportion when the rect is shorter than both of them.
float SlicedTexel(float p, float size, float lowBorder, float highBorder, float ppu, float texStart, float texSize);

}  // namespace app
