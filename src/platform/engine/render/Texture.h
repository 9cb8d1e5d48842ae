// Pixels and sprites. A Texture is decoded RGBA owned by shared_ptr; the renderer uploads it
// lazily and keys its copy on the texture's id. A Sprite is a rectangle of a texture.
#pragma once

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
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom
  // Whether app code may read pixels back (the shaped hit filter needs it).
  bool readable = true;
  std::uint64_t id = NextId();

  // The pixel at (x, y) counted from the top left; none when unreadable or outside.
  std::optional<Color> Pixel(int x, int y) const;

  static std::shared_ptr<Texture> Solid(int w, int h, Color c, std::string name = "solid");

 private:
  static std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
  }
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;  // null draws as plain colour
  Rect rect;                         // in texture pixels, y from the top
  Vec4 border{0, 0, 0, 0};           // nine-slice insets in pixels: left, bottom, right, top
  Vec2 pivot{0.5f, 0.5f};

  Vec2 Size() const { return {rect.w, rect.h}; }
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
};

inline std::optional<Color> Texture::Pixel(int x, int y) const {
  if (!readable || x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  if (i + 3 >= rgba.size()) return std::nullopt;
  return Color{rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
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
