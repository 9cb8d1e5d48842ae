// Colours as SDL holds them: a channel of 0..1 as a byte, and a comparison.
#pragma once

#include <SDL.h>

#include <algorithm>

namespace sdl {

// A channel of 0..1 as the byte SDL wants, rounded, out-of-range values clamped.
inline Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

inline bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace sdl
