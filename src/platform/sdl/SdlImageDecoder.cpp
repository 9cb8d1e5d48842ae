// Decoding through SDL2_image, converted to RGBA bytes, rows top to bottom.
#include "platform/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace sdl {
namespace {

// Goes by the extension alone, ignoring case, so "Icon.SVG" counts and the file's content is not
// looked at.
bool IsSvg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

}  // namespace

// Returns null when the file cannot be opened, decoded or converted. The texture gets its own copy
// of the pixels, so no SDL surface outlives the call.
std::shared_ptr<engine::Texture> SdlImageDecoder::Decode(const std::filesystem::path& file, engine::Vec2Int size) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return nullptr;
  // A negative side becomes 0, which leaves SDL_image to work that side out from the drawing.
  // Neither loader closes the stream, hence the single close below.
  SDL_Surface* loaded = IsSvg(file) ? IMG_LoadSizedSVG_RW(rw, std::max(size.x, 0), std::max(size.y, 0))
                                    : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!loaded) return nullptr;
  // Vector art comes rasterised as RGBA already; only other layouts need a converted copy.
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    // The conversion makes a new surface, so the loaded one is freed before the check and a
    // failure leaks nothing.
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
  }

  auto texture = std::make_shared<engine::Texture>();
  texture->name = file.stem().string();
  texture->width = rgba->w;
  texture->height = rgba->h;
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  texture->rgba.resize(row * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Rows are copied one by one because SDL may pad them: at width 3 a texture row is 12 bytes,
  // while the pitch may be larger.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(texture->rgba.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return texture;
}

}  // namespace sdl
