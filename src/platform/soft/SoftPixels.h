// CPU compositing for the software renderer: fills, copies, tinted copies and textured
// triangles written straight into 32-bit pixels laid out as 0xAARRGGBB (the window surface's
// xRGB). SDL's own software blitters resample and blend one pixel at a time through generic
// paths; these do only what this renderer needs, four or eight pixels at a time where the CPU
// allows (SpanKernels.h).
// Images hold premultiplied texels in the same layout. Blending matches SDL's: alpha is
// src*a + dst*(1-a), additive is dst + src*a, none writes src; a tint multiplies the texel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/soft/PixelRect.h"
#include "platform/soft/Vertex.h"

namespace soft {

enum class Blend { None, Alpha, Add };

struct Target {
  std::uint32_t* pixels = nullptr;
  int stride = 0;  // pixels from one row to the next
  PixelRect clip;  // nothing is written outside; must lie inside the pixels
  explicit operator bool() const { return pixels != nullptr; }
};

// The columns [first, end) of one row of an image outside which its texels are all clear;
// end <= first for a clear row.
struct RowSpan {
  int first = 0, end = 0;
};

struct Image {
  const std::uint32_t* pixels = nullptr;  // premultiplied, rows of `width`
  int width = 0, height = 0;
  // Where its rows' texels may be other than clear, as RowSpans lays them out; null when not
  // known. Drawing with blending then skips the pixels that could only sample clear texels,
  // which leave the target as it is.
  const RowSpan* spans = nullptr;
};

// For Image::spans: each row's span of texels that are not clear (`height` of them), then the
// spans of every run of 2 rows from each row, of 4, and so on up to the height (each table
// `height` long, runs cut short at the bottom), so the span of any run of rows is the union of
// two looked-up spans.
std::vector<RowSpan> RowSpans(const Image& image);

// Premultiplied texels from straight RGBA bytes (`width` * `height` * 4 of them).
std::vector<std::uint32_t> Premultiply(const std::uint8_t* rgba, int width, int height);

// `image` at half its size (sides rounded up), each texel the mean of the four it covers:
// a picture drawn at half its size or less samples this, without the shimmer of skipped texels.
std::vector<std::uint32_t> Halve(const Image& image, int* width, int* height);
// How many halvings of `image` suit a triangle drawn with it: its texels per pixel, rounded
// down to a power of two; 0 for a triangle drawn at its texture's size or larger.
int ReductionFor(const Image& image, const Vertex& a, const Vertex& b, const Vertex& c);

// `r` (clipped) in one colour.
void Fill(const Target& target, PixelRect r, Color color, Blend blend);
// The pixels of `r` (clipped) from `source`, which has the target's coordinates.
void Copy(const Target& target, const std::uint32_t* source, int sourceStride, PixelRect r);
// `image` with its top-left corner at (x, y), unscaled, tinted and blended.
void Blit(const Target& target, const Image& image, int x, int y, Color tint, Blend blend);
// `count` indices of `vertices` as triangles, textured by `image` (uv in 0..1) and tinted by the
// vertex colours, shaded across a triangle whose corners differ. A triangle drawn scaled or
// turned blends the four texels around each pixel's point (additive light only the two rows
// around it); one laid texel for pixel takes the nearest, so an unscaled copy stays sharp and
// costs no more. A
// pixel is drawn when its centre is inside; one on an edge two triangles share is drawn by one
// of them only, so additive meshes show no seams.
void DrawTriangles(const Target& target, const Image& image, Blend blend, const Vertex* vertices, const int* indices,
                   int count);

// Whether the row loops may take eight pixels a step where the CPU can (they do unless told
// otherwise); four otherwise, with the same pixels. Returns whether this CPU can: for tests
// and benches, which compare the two.
bool UseWideLanes(bool wanted);

}  // namespace soft
