// engine::ImageDecoder on SDL2_image: PNG at its own size, SVG rasterised at the size asked.
// Needs no SDL video; textures it returns are owned by the caller.
#pragma once

#include "platform/engine/render/ImageDecoder.h"

namespace sdl {

class SdlImageDecoder : public engine::ImageDecoder {
 public:
  std::shared_ptr<engine::Texture> Decode(const std::filesystem::path& file, engine::Vec2Int size) override;
};

}  // namespace sdl
