// Turns image files into RGBA textures. The engine knows only this interface; the SDL backend
// implements it (PNG and SVG), tests use a fake.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Texture.h"

namespace engine {

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // Decodes `file`; `size` (0, 0) keeps the file's own size, otherwise vector images are
  // rasterised at that size. Null on failure (the caller logs it). May be called from several
  // threads at once (Resources::Preload does).
  virtual std::shared_ptr<Texture> Decode(const std::filesystem::path& file, Vec2Int size) = 0;
};

}  // namespace engine
