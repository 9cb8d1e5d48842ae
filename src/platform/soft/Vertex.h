// The compositor's vertex: a point in target pixels, a colour of bytes and a texture
// coordinate. Laid out as SDL's own vertex (float x, y; four bytes; float u, v), so a backend
// can hand a mesh of these to its GPU path as it is.
#pragma once

#include <cstdint>

namespace soft {

struct Point {
  float x = 0, y = 0;
};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Vertex {
  Point position;
  Color color;
  Point uv;
};

}  // namespace soft
