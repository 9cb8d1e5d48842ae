// The compositor's inner loops, a row of pixels at a time, four pixels a step on every x86-64
// and eight where the CPU has 256-bit integer lanes. Both widths run one set of loops and give
// the same pixels; the rest of a row, past the last whole step, is the caller's.
#pragma once

#include <cstdint>

#include "platform/soft/SoftPixels.h"

namespace soft::kernels {

// A tint as per-channel multipliers of a premultiplied texel: alpha is folded into the colour.
struct Mod {
  std::uint32_t a = 255, r = 255, g = 255, b = 255;
};

// A shade along one row: channel = step * x + start, for r, g, b, a.
struct ShadeRow {
  float step[4] = {}, start[4] = {};
};

// What a triangle's rows share: its texture, the texel step from one pixel to the next, and its
// one tint. Two triangles of one tint that share an edge are drawn as one, their rows split
// where they meet: (du2, dv2) is the step of the one on the right.
struct SpanTriangle {
  const Image* image = nullptr;
  float du = 0, dv = 0;
  Mod tint;
  float du2 = 0, dv2 = 0;
};

// One row's pixels [xs, xe) of `out`, never empty; pixel x's centre samples the texel point
// (rowU + du (x + 0.5), rowV + dv (x + 0.5)) before `split` and (rowU2 + du2 (x + 0.5), rowV2 +
// dv2 (x + 0.5)) from it on (a shaded row is one triangle's, and has no split). A last short
// step may run on to `limit`, writing back what it read past xe. No defaults: a triangle keeps a
// batch of these, filled as its rows come.
struct SpanRow {
  std::uint32_t* out;
  int xs, xe, limit;
  float rowU, rowV;
  const ShadeRow* shade;  // for a shaded triangle
  int split;
  float rowU2, rowV2;
};

// Draws each of `count` rows as far as its steps go, and leaves in its xs where it stopped.
using SpanFn = void (*)(const SpanTriangle&, SpanRow* rows, int count);
// `n` pixels of `s` (or its one pixel again and again) tinted by `m` over `d`; returns how many.
using RowFn = int (*)(std::uint32_t* d, const std::uint32_t* s, int n, const Mod& m);

enum Tinting { kWhite, kFlat, kShaded };

struct Kernels {
  SpanFn span[3][3][3];  // [Blend][Tinting][0 nearest, 1 down the rows, 2 both ways]
  RowFn row[3][2][2];    // [Blend][one pixel again][tinted]
};

// Four-pixel lanes; null where the build has no vector lanes.
const Kernels* Narrow();
// Eight-pixel lanes; null where the build or the CPU has none. Only for a CPU that has them:
// the caller checks (HasWideLanes).
const Kernels* WideTable();
bool HasWideLanes();

}  // namespace soft::kernels
