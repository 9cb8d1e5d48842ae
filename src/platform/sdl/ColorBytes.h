// A colour channel of 0..1 as the byte SDL wants, rounded, out-of-range values clamped.
#pragma once

#include <SDL.h>

#include <algorithm>

namespace sdl {

inline Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace sdl
