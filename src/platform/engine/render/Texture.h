// Pixels and sprites. A Texture is decoded pixels owned by shared_ptr, held once: straight
// RGBA bytes or premultiplied words; the renderer uploads it lazily and keys its copy on the
// texture's id. A Sprite is a rectangle of a texture.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  // The pixels, rows top to bottom, in one of two forms (the other is empty): straight RGBA
  // bytes (width * height * 4), or width * height words 0xAARRGGBB with the colour already
  // multiplied by alpha, as the CPU compositor draws them. Premultiply turns the first into the
  // second; a pointer into either stays valid until the texture changes form or is freed.
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint32_t> premultiplied;
  // Whether app code may read pixels back (the shaped hit filter needs it).
  bool readable = true;
  std::uint64_t id = NextId();

  // The pixel at (x, y) counted from the top left; none when unreadable or outside.
  std::optional<Color> Pixel(int x, int y) const;
  // Whether either form holds a pixel for every (x, y) of the size.
  bool HasPixels() const;
  // Moves the straight bytes into the premultiplied form (rounded as the compositor blends),
  // freeing them; nothing when already premultiplied or short of pixels.
  void Premultiply();

  static std::shared_ptr<Texture> Solid(int w, int h, Color c, std::string name = "solid");

 private:
  // Atomic: decoders make textures on several threads at once, and two textures sharing an id
  // would share the renderer's copy.
  static std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
  }
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;  // null draws as plain colour
  Rect rect;                         // in texture pixels, y from the top
  Vec4 border{0, 0, 0, 0};           // nine-slice insets in canvas units: left, bottom, right, top
  // Texture pixels per canvas unit of the borders: below 1 for a sprite decoded smaller than
  // it is laid out (Resources::SetRasterScale).
  float pixelsPerUnit = 1;
  Vec2 pivot{0.5f, 0.5f};

  Vec2 Size() const { return {rect.w, rect.h}; }
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
};

inline std::optional<Color> Texture::Pixel(int x, int y) const {
  if (!readable || x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  if (!premultiplied.empty()) {
    if (at >= premultiplied.size()) return std::nullopt;
    const std::uint32_t p = premultiplied[at];
    const std::uint32_t a = p >> 24;
    // Back to straight colour; transparent texels have none.
    auto channel = [&](int shift) {
      return a == 0 ? 0.f : static_cast<float>(std::min(255u, ((p >> shift & 255u) * 255u + a / 2) / a)) / 255.f;
    };
    return Color{channel(16), channel(8), channel(0), static_cast<float>(a) / 255.f};
  }
  const std::size_t i = at * 4;
  if (i + 3 >= rgba.size()) return std::nullopt;
  return Color{rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
}

inline bool Texture::HasPixels() const {
  if (width <= 0 || height <= 0) return false;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  return premultiplied.size() >= count || rgba.size() >= count * 4;
}

inline void Texture::Premultiply() {
  if (!premultiplied.empty() || !HasPixels()) return;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // x / 255 rounded, exact for every product of two bytes.
  auto div255 = [](std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
  };
  premultiplied.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = rgba.data() + i * 4;
    const std::uint32_t a = p[3];
    premultiplied[i] = a << 24 | div255(p[0] * a) << 16 | div255(p[1] * a) << 8 | div255(p[2] * a);
  }
  std::vector<std::uint8_t>().swap(rgba);
}

inline std::shared_ptr<Texture> Texture::Solid(int w, int h, Color c, std::string name) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = w;
  t->height = h;
  t->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (std::size_t i = 0; i < t->rgba.size(); i += 4) {
    t->rgba[i] = static_cast<std::uint8_t>(c.r * 255.f + 0.5f);
    t->rgba[i + 1] = static_cast<std::uint8_t>(c.g * 255.f + 0.5f);
    t->rgba[i + 2] = static_cast<std::uint8_t>(c.b * 255.f + 0.5f);
    t->rgba[i + 3] = static_cast<std::uint8_t>(c.a * 255.f + 0.5f);
  }
  return t;
}

inline std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name = name.empty() && texture ? texture->name : std::move(name);
  if (texture) s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  s->texture = std::move(texture);
  return s;
}

}  // namespace engine
