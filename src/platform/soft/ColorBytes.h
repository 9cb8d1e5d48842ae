// Colours as bytes: a channel of 0..1 as a byte, and a comparison. Leans on Vertex.h's Color.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/soft/Vertex.h"

namespace soft {

// A channel of 0..1 as a byte, rounded, out-of-range values clamped.
inline std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

inline bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace soft
