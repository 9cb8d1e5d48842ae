// The arithmetic is 8-bit fixed point throughout: x/255 is rounded as ((x+128) + (x+128)/256)/256,
// exact for every product of two bytes. Premultiplied sources keep each sum of a blend within a
// byte, so channels never carry into each other.
#include "platform/soft/SoftPixels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/soft/ColorBytes.h"
#include "platform/soft/SpanKernels.h"

namespace soft {
namespace {

constexpr std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

using kernels::Mod;

bool White(const Mod& m) { return m.a == 255 && m.r == 255 && m.g == 255 && m.b == 255; }

// Eight-pixel lanes where the CPU has them, unless a test asks for four.
bool wideLanesWanted = true;
const kernels::Kernels* Lanes() {
  return wideLanesWanted && kernels::HasWideLanes() ? kernels::WideTable() : kernels::Narrow();
}

Mod MakeMod(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return {a, Div255(r * a), Div255(g * a), Div255(b * a)};
}
Mod MakeMod(Color c) { return MakeMod(c.r, c.g, c.b, c.a); }

std::uint32_t Tint(std::uint32_t p, const Mod& m) {
  return Div255((p >> 24) * m.a) << 24 | Div255((p >> 16 & 255) * m.r) << 16 | Div255((p >> 8 & 255) * m.g) << 8 |
         Div255((p & 255) * m.b);
}

// Two 16-bit lanes of a word each divided by 255.
constexpr std::uint32_t Div255Pair(std::uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

template <Blend B>
std::uint32_t Over(std::uint32_t d, std::uint32_t s) {
  if constexpr (B == Blend::None) {
    return s;
  } else if constexpr (B == Blend::Add) {
    // Saturating per channel; the target's alpha stays.
    std::uint32_t rb = (d & 0x00FF00FFu) + (s & 0x00FF00FFu);
    std::uint32_t g = (d & 0x0000FF00u) + (s & 0x0000FF00u);
    rb = (rb | (0x01000100u - ((rb >> 8) & 0x00010001u))) & 0x00FF00FFu;
    g = (g | (0u - (g >> 16))) & 0x0000FF00u;
    return (d & 0xFF000000u) | rb | g;
  } else {
    const std::uint32_t inv = 255 - (s >> 24);
    return s + (Div255Pair((d & 0x00FF00FFu) * inv) | Div255Pair((d >> 8 & 0x00FF00FFu) * inv) << 8);
  }
}

// `n` pixels of `s` (or its one pixel again and again, when `kOne`) tinted over `d`, as far as
// they go by the `lanes` (null: none), the rest one by one.
template <Blend B, bool kOne, bool kTint>
void TintedRow(const kernels::Kernels* lanes, std::uint32_t* d, const std::uint32_t* s, int n, const Mod& m) {
  int i = 0;
  if (lanes) i = lanes->row[static_cast<int>(B)][kOne][kTint](d, s, n, m);
  for (; i < n; ++i) {
    const std::uint32_t p = s[kOne ? 0 : i];
    if (B != Blend::None && p == 0) continue;
    d[i] = Over<B>(d[i], kTint ? Tint(p, m) : p);
  }
}

template <Blend B, bool kOne>
void Row(const kernels::Kernels* lanes, std::uint32_t* d, const std::uint32_t* s, int n, const Mod& m) {
  if (!White(m)) return TintedRow<B, kOne, true>(lanes, d, s, n, m);
  if (B != Blend::None) return TintedRow<B, kOne, false>(lanes, d, s, n, m);
  if (kOne)
    std::fill_n(d, n, *s);
  else
    std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof *d);
}

// `spans`, when known, are the source's rows' spans of texels that are not clear: blended, the
// rest leave the target be.
template <bool kOne>
void Rows(const Target& t, PixelRect r, const std::uint32_t* s, int sStride, int sx, int sy, const Mod& m, Blend blend,
          const RowSpan* spans = nullptr) {
  const kernels::Kernels* lanes = Lanes();
  for (int y = r.y0; y < r.y1; ++y) {
    int x0 = r.x0, x1 = r.x1;
    if (spans && blend != Blend::None) {
      const RowSpan span = spans[y - sy];
      x0 = std::max(x0, sx + span.first);
      x1 = std::min(x1, sx + span.end);
      if (x0 >= x1) continue;
    }
    const int n = x1 - x0;
    std::uint32_t* d = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride + x0;
    const std::uint32_t* src = kOne ? s : s + static_cast<std::ptrdiff_t>(y - sy) * sStride + (x0 - sx);
    switch (blend) {
      case Blend::None: Row<Blend::None, kOne>(lanes, d, src, n, m); break;
      case Blend::Alpha: Row<Blend::Alpha, kOne>(lanes, d, src, n, m); break;
      case Blend::Add: Row<Blend::Add, kOne>(lanes, d, src, n, m); break;
    }
  }
}

// A float bound as an int within [lo, hi]; NaN goes to lo.
int ClampToInt(float v, int lo, int hi) {
  if (!(v > static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  return static_cast<int>(v);
}

// a*x + b*y + c over the target's pixels.
struct Plane {
  float a = 0, b = 0, c = 0;
  float At(float x, float y) const { return a * x + b * y + c; }
};

// The edge from p to q; the same edge walked back is its exact negation, which is what lets two
// triangles sharing it split its pixels without a gap or an overlap.
Plane EdgeOf(const Point& p, const Point& q) { return {p.y - q.y, q.x - p.x, p.x * q.y - q.x * p.y}; }

// Where a filtered sample starts: the texel left of and above the point, and the point's
// fraction of the way to the next one in 1/256ths. The point is kept a 1/256 short of the last
// centre, so the next texel always exists; both the row loop and the four-pixel loop use this.
struct FilterTap {
  int at;  // index of the top-left texel
  std::uint32_t fx, fy;
};

// Filtering needs two texels each way; at one pixel per texel it only blurs, so those keep the
// nearest texel.
bool FiltersTexels(const Image& img, const Plane& pu, const Plane& pv) {
  if (img.width < 2 || img.height < 2) return false;
  auto near = [](float v, float want) { return std::fabs(v - want) < 1e-3f; };
  return !(near(pu.a, 1) && near(pu.b, 0) && near(pv.a, 0) && near(pv.b, 1));
}

FilterTap TapAt(const Image& img, float u, float v) {
  const float maxU = static_cast<float>(img.width) - (1.f + 1.f / 256.f);
  const float maxV = static_cast<float>(img.height) - (1.f + 1.f / 256.f);
  u -= 0.5f;
  v -= 0.5f;
  u = u > 0.f ? (u < maxU ? u : maxU) : 0.f;
  v = v > 0.f ? (v < maxV ? v : maxV) : 0.f;
  const int x = static_cast<int>(u), y = static_cast<int>(v);
  return {y * img.width + x, static_cast<std::uint32_t>((u - static_cast<float>(x)) * 256.f),
          static_cast<std::uint32_t>((v - static_cast<float>(y)) * 256.f)};
}

// Filtering along the texture's rows only: the nearest column, the two rows around the point.
FilterTap DownTapAt(const Image& img, float u, float v) {
  const float maxU = static_cast<float>(img.width) - 1.f;
  const float maxV = static_cast<float>(img.height) - (1.f + 1.f / 256.f);
  u = u > 0.f ? (u < maxU ? u : maxU) : 0.f;
  v -= 0.5f;
  v = v > 0.f ? (v < maxV ? v : maxV) : 0.f;
  const int x = static_cast<int>(u), y = static_cast<int>(v);
  return {y * img.width + x, 0, static_cast<std::uint32_t>((v - static_cast<float>(y)) * 256.f)};
}

// p and q mixed f/256 of the way to q, per channel, two channels to a word.
constexpr std::uint32_t Mix(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
  const std::uint32_t rb = ((p & 0x00FF00FFu) * (256 - f) + (q & 0x00FF00FFu) * f) >> 8 & 0x00FF00FFu;
  const std::uint32_t ag = ((p >> 8 & 0x00FF00FFu) * (256 - f) + (q >> 8 & 0x00FF00FFu) * f) >> 8 & 0x00FF00FFu;
  return rb | ag << 8;
}

// The four texels around a tap blended by their nearness. Premultiplied texels stay so: each
// channel is the same weighted sum as alpha, rounded down alike.
std::uint32_t FilteredDown(const Image& img, const FilterTap& t) {
  return Mix(img.pixels[t.at], img.pixels[t.at + img.width], t.fy);
}

std::uint32_t Filtered(const Image& img, const FilterTap& t) {
  const std::uint32_t* p = img.pixels + t.at;
  const std::uint32_t a = p[0], b = p[1], c = p[img.width], d = p[img.width + 1];
  return Mix(Mix(a, c, t.fy), Mix(b, d, t.fy), t.fx);
}

// Vertex colours spread over a triangle.
struct Shade {
  Plane r, g, b, a;
};

using kernels::ShadeRow;

// A shade along row `cy`, as the lanes work it out too.
ShadeRow ShadeAlong(const Shade& s, float cy) {
  ShadeRow row;
  const Plane* p[4] = {&s.r, &s.g, &s.b, &s.a};
  for (int i = 0; i < 4; ++i) {
    row.step[i] = p[i]->a;
    row.start[i] = p[i]->b * cy + p[i]->c;
  }
  return row;
}

Mod ShadeAt(const ShadeRow& row, float fx) {
  std::uint32_t c[4];
  for (int i = 0; i < 4; ++i) {
    const float v = row.step[i] * fx + row.start[i];
    c[i] = static_cast<std::uint32_t>((v > 0.f ? (v < 255.f ? v : 255.f) : 0.f) + 0.5f);
  }
  return MakeMod(c[0], c[1], c[2], c[3]);
}

#if defined(__SSE2__)
// Where rows y .. y+3 of an edge begin (a > 0) or end (a < 0) within [lo, hi], as the scalar
// ClampToInt(ceil(-r / a - 0.5), lo, hi) gives it, r = b * cy + c: the same float operations
// lane by lane, so the same pixels.
__m128i EdgeAt4(const Plane& edge, __m128 cy, __m128 lo, __m128 hi) {
  const __m128 r = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(edge.b), cy), _mm_set1_ps(edge.c));
  const __m128 negR = _mm_xor_ps(r, _mm_set1_ps(-0.f));
  const __m128 q = _mm_sub_ps(_mm_div_ps(negR, _mm_set1_ps(edge.a)), _mm_set1_ps(0.5f));
  // max takes its second operand for NaN: NaN goes to lo. Clamped first, the ceiling stays
  // within [lo, hi] and the conversion exact.
  const __m128 m = _mm_min_ps(_mm_max_ps(q, lo), hi);
  const __m128i t = _mm_cvttps_epi32(m);
  const __m128i up = _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(t), m));
  return _mm_sub_epi32(t, up);
}
#endif

// The span covering both; a clear row's span adds nothing.
RowSpan Joined(RowSpan a, RowSpan b) {
  if (a.first >= a.end) return b;
  if (b.first >= b.end) return a;
  return {std::min(a.first, b.first), std::max(a.end, b.end)};
}

// Narrows a row's pixels [xs, xe) to those that may sample a texel that is not clear, for a
// blend, where the others change nothing; false when none may. The nearest texel and the
// filter down the rows read the column under the point (clamped into the texture), the full
// filter that column and the next from half a texel to the left; rows within one of the point.
// So the spans of the rows the row's points pass over bound the pixels that matter, widened
// by half a texel for the full filter and then by a pixel and a half for rounding. `invPua` is
// 1 / pua, which a triangle's rows share.
template <int kFilter>
[[gnu::always_inline]] inline bool TrimToTexels(const Image& img, float pua, float invPua, float pva, float rowU,
                                                float rowV, int& xs, int& xe) {
  const float fx0 = static_cast<float>(xs) + 0.5f, fx1 = static_cast<float>(xe) - 0.5f;
  const float v0 = pva * fx0 + rowV, v1 = pva * fx1 + rowV;
  const float u0 = pua * fx0 + rowU, u1 = pua * fx1 + rowU;
  if (!std::isfinite(v0 + v1 + u0 + u1)) return true;
  // Bounds are truncated (ClampToInt) rather than floored, with enough to spare that a
  // negative one is still far enough out.
  const int r0 = ClampToInt(std::min(v0, v1) - 2.f, 0, img.height - 1);
  const int r1 = ClampToInt(std::max(v0, v1) + 2.f, 0, img.height - 1);
  // Two runs of a power of two rows cover r0 .. r1.
  const int level = std::bit_width(static_cast<unsigned>(r1 - r0 + 1)) - 1;
  const RowSpan* runs = img.spans + static_cast<std::ptrdiff_t>(level) * img.height;
  const RowSpan span = Joined(runs[r0], runs[r1 + 1 - (1 << level)]);
  const int first = span.first, end = span.end;
  if (first >= end) return false;
  // Points past a side sample its edge column, so a span reaching it reaches on past it.
  constexpr float kFar = 1e30f;
  constexpr bool kPair = kFilter == 2;  // reads the column right of the point's too
  const float uLo = first <= (kPair ? 1 : 0) ? -kFar : static_cast<float>(first) - (kPair ? 0.5f : 0.f);
  const float uHi = end >= img.width - (kPair ? 1 : 0) ? kFar : static_cast<float>(end) + (kPair ? 0.5f : 0.f);
  if (std::fabs(u1 - u0) < 0.5f) return std::max(u0, u1) >= uLo && std::min(u0, u1) <= uHi;
  float a = (uLo - rowU) * invPua, b = (uHi - rowU) * invPua;
  if (a > b) std::swap(a, b);
  // Pixel x's centre is x + 0.5; a pixel and a half to spare each side for rounding.
  xs = ClampToInt(a - 2.f, xs, xe);
  xe = ClampToInt(b + 1.5f, xs, xe);
  return xs < xe;
}

// Positions are taken from a whole-pixel origin shared by all the triangles of a call: moved
// by whole pixels, a mesh then covers and samples exactly the same pixels, so a baked copy of
// it matches drawing it directly.
struct Corner {
  Point p;
  Point uv;
  Color color;
};

// A triangle set up to draw: its edges, facing so that its inside is positive, its texel
// planes and its rows' reach.
struct Piece {
  Plane e[3];
  Plane pu, pv;
  float area = 0, minY = 0, maxY = 0;
};

// A corner attribute spread over the triangle: the barycentric blend as a plane.
Plane Spread(const Piece& p, float a0, float a1, float a2) {
  const float inv = 1.f / p.area;
  return {(p.e[0].a * a0 + p.e[1].a * a1 + p.e[2].a * a2) * inv, (p.e[0].b * a0 + p.e[1].b * a1 + p.e[2].b * a2) * inv,
          (p.e[0].c * a0 + p.e[1].c * a1 + p.e[2].c * a2) * inv};
}

// False for a triangle with no inside.
bool SetUp(const Image& img, const Corner (&v)[3], Piece& p) {
  p.e[0] = EdgeOf(v[1].p, v[2].p);
  p.e[1] = EdgeOf(v[2].p, v[0].p);
  p.e[2] = EdgeOf(v[0].p, v[1].p);
  float area = p.e[0].At(v[0].p.x, v[0].p.y);
  if (!(std::fabs(area) > 0.f) || !std::isfinite(area)) return false;
  if (area < 0) {
    for (Plane& e : p.e) e = {-e.a, -e.b, -e.c};
    area = -area;
  }
  p.area = area;
  const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
  p.pu = Spread(p, v[0].uv.x * w, v[1].uv.x * w, v[2].uv.x * w);
  p.pv = Spread(p, v[0].uv.y * h, v[1].uv.y * h, v[2].uv.y * h);
  p.minY = std::min({v[0].p.y, v[1].p.y, v[2].p.y});
  p.maxY = std::max({v[0].p.y, v[1].p.y, v[2].p.y});
  return true;
}

// Where rows y .. y+3 of a triangle start and end within the clip's columns; rows whose centres
// lie outside have start >= end.
[[gnu::always_inline]] inline void RowBounds4(const Plane (&e)[3], int y, const PixelRect& clip, int (&rowStart)[4],
                                              int (&rowEnd)[4]) {
#if defined(__SSE2__)
  const __m128 cy4 = _mm_add_ps(_mm_cvtepi32_ps(_mm_set_epi32(y + 3, y + 2, y + 1, y)), _mm_set1_ps(0.5f));
  const __m128 lo = _mm_set1_ps(static_cast<float>(clip.x0)), hi = _mm_set1_ps(static_cast<float>(clip.x1));
  __m128i xs4 = _mm_set1_epi32(clip.x0), xe4 = _mm_set1_epi32(clip.x1);
  for (const Plane& edge : e) {
    if (edge.a == 0.f) {
      // Along the row: all in or all out; a row exactly on it goes to one side only.
      const __m128 r = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(edge.b), cy4), _mm_set1_ps(edge.c));
      const __m128 in = edge.b > 0.f ? _mm_cmpge_ps(r, _mm_setzero_ps()) : _mm_cmpgt_ps(r, _mm_setzero_ps());
      // An outside row ends where it starts.
      xe4 = _mm_or_si128(_mm_and_si128(_mm_castps_si128(in), xe4),
                         _mm_andnot_si128(_mm_castps_si128(in), _mm_set1_epi32(clip.x0)));
      continue;
    }
    const __m128i at = EdgeAt4(edge, cy4, lo, hi);
    if (edge.a > 0.f) {
      const __m128i later = _mm_cmpgt_epi32(at, xs4);
      xs4 = _mm_or_si128(_mm_and_si128(later, at), _mm_andnot_si128(later, xs4));
    } else {
      const __m128i earlier = _mm_cmplt_epi32(at, xe4);
      xe4 = _mm_or_si128(_mm_and_si128(earlier, at), _mm_andnot_si128(earlier, xe4));
    }
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rowStart), xs4);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rowEnd), xe4);
#else
  for (int i = 0; i < 4; ++i) {
    const float rowCy = static_cast<float>(y + i) + 0.5f;
    int xs = clip.x0, xe = clip.x1;
    bool inside = true;
    for (const Plane& edge : e) {
      const float r = edge.b * rowCy + edge.c;
      if (edge.a == 0.f) {
        // Along the row: all in or all out; a row exactly on it goes to one side only.
        inside = inside && (r > 0.f || (r == 0.f && edge.b > 0.f));
        continue;
      }
      // Pixel centres on the edge belong to the triangle it bounds on the left.
      const int at = ClampToInt(std::ceil(-r / edge.a - 0.5f), clip.x0, clip.x1);
      if (edge.a > 0.f)
        xs = std::max(xs, at);
      else
        xe = std::min(xe, at);
    }
    rowStart[i] = xs;
    rowEnd[i] = inside ? xe : xs;
  }
#endif
}

// The pixels of one triangle (`right` null), or of two that share an edge, `left` on its left
// and `right` on its right. A row they both cover, meeting at the edge, is drawn as one, each
// pixel sampled by the planes of the triangle it lies in: the same pixels as drawing them one
// by one (`leftFirst` says which was first), for half the rows' setting up. Colours come from
// `v`, the first triangle's corners; a shaded triangle is drawn alone.
template <Blend B, bool kShaded, int kFilter>
void PiecePixels(const Target& t, const Image& img, const Corner (&v)[3], const Piece& left, const Piece* right,
                 bool leftFirst, int ox, int oy) {
  const Piece& other = right ? *right : left;
  const float minY = std::min(left.minY, other.minY), maxY = std::max(left.maxY, other.maxY);
  const PixelRect clip{t.clip.x0 - ox, t.clip.y0 - oy, t.clip.x1 - ox, t.clip.y1 - oy};
  const int y0 = ClampToInt(std::floor(minY), clip.y0, clip.y1);
  const int y1 = ClampToInt(std::ceil(maxY), clip.y0, clip.y1);

  Shade shade;
  if constexpr (kShaded) {
    auto channel = [&](auto get) { return Spread(left, get(v[0].color), get(v[1].color), get(v[2].color)); };
    shade = {channel([](Color c) { return float(c.r); }), channel([](Color c) { return float(c.g); }),
             channel([](Color c) { return float(c.b); }), channel([](Color c) { return float(c.a); })};
  }
  const Mod flat = MakeMod(v[0].color);
  const bool white = White(flat);
  const float maxU = static_cast<float>(img.width) - 1.f, maxV = static_cast<float>(img.height) - 1.f;

  // The lanes multiply texel indices in 16 bits.
  const kernels::Kernels* lanes = img.width < 32768 && img.height < 32768 ? Lanes() : nullptr;
  const kernels::SpanFn span = lanes ? lanes->span[static_cast<int>(B)][kShaded ? kernels::kShaded
                                                                        : white ? kernels::kWhite
                                                                                : kernels::kFlat][kFilter]
                                     : nullptr;
  const kernels::SpanTriangle lanesTriangle{&img, left.pu.a, left.pv.a, flat, other.pu.a, other.pv.a};
  const float invLeft = 1.f / left.pu.a, invRight = 1.f / other.pu.a;
  // Rows go to the lanes a batch at a time, which share the setting up; what the lanes leave
  // of each, the scalar loop draws.
  constexpr int kBatch = 16;
  kernels::SpanRow rows[kBatch];
  ShadeRow shades[kShaded ? kBatch : 1];
  int pending = 0;
  auto flush = [&] {
    if (span && pending > 0) span(lanesTriangle, rows, pending);
    for (int i = 0; i < pending; ++i) {
      const kernels::SpanRow& row = rows[i];
      std::uint32_t* out = row.out;
      for (int x = row.xs; x < row.xe; ++x) {
        const float fx = static_cast<float>(x) + 0.5f;
        const bool pastSplit = !kShaded && x >= row.split;
        const float u = pastSplit ? other.pu.a * fx + row.rowU2 : left.pu.a * fx + row.rowU;
        const float tv = pastSplit ? other.pv.a * fx + row.rowV2 : left.pv.a * fx + row.rowV;
        std::uint32_t p;
        if constexpr (kFilter == 2) {
          p = Filtered(img, TapAt(img, u, tv));
        } else if constexpr (kFilter == 1) {
          p = FilteredDown(img, DownTapAt(img, u, tv));
        } else {
          const int tx = static_cast<int>(u > 0.f ? (u < maxU ? u : maxU) : 0.f);
          const int ty = static_cast<int>(tv > 0.f ? (tv < maxV ? tv : maxV) : 0.f);
          p = img.pixels[static_cast<std::ptrdiff_t>(ty) * img.width + tx];
        }
        if (B != Blend::None && p == 0) continue;
        if constexpr (kShaded)
          out[x] = Over<B>(out[x], Tint(p, ShadeAt(*row.shade, fx)));
        else
          out[x] = Over<B>(out[x], white ? p : Tint(p, flat));
      }
    }
    pending = 0;
  };
  int leftStart[4], leftEnd[4], rightStart[4] = {}, rightEnd[4] = {};
  for (int y = y0; y < y1; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    const int lane = (y - y0) & 3;
    if (lane == 0) {
      RowBounds4(left.e, y, clip, leftStart, leftEnd);
      if (right) RowBounds4(right->e, y, clip, rightStart, rightEnd);
    }
    int xsL = leftStart[lane], xeL = leftEnd[lane], xsR = rightStart[lane], xeR = rightEnd[lane];
    bool hasL = xsL < xeL, hasR = xsR < xeR;
    if (!hasL && !hasR) continue;
    // Texel coordinates from the planes at each pixel, not stepped along the row: a pixel then
    // samples the same texel however the row is clipped.
    const float rowUL = left.pu.b * cy + left.pu.c, rowVL = left.pv.b * cy + left.pv.c;
    const float rowUR = other.pu.b * cy + other.pu.c, rowVR = other.pv.b * cy + other.pv.c;
    const bool meet = hasL && hasR && xeL == xsR;
    const int split = xeL;
    // Finding the clear ends costs about what several pixels do; short rows are drawn whole.
    if (B != Blend::None && img.spans) {
      if (hasL && xeL - xsL >= 16)
        hasL = TrimToTexels<kFilter>(img, left.pu.a, invLeft, left.pv.a, rowUL, rowVL, xsL, xeL);
      if (hasR && xeR - xsR >= 16)
        hasR = TrimToTexels<kFilter>(img, other.pu.a, invRight, other.pv.a, rowUR, rowVR, xsR, xeR);
    }
    std::uint32_t* out = t.pixels + static_cast<std::ptrdiff_t>(y + oy) * t.stride + ox;
    auto add = [&](int xs, int xe, int at) {
      const ShadeRow* rowShade = &shades[kShaded ? pending : 0];
      if constexpr (kShaded) shades[pending] = ShadeAlong(shade, cy);
      rows[pending] = {out, xs, xe, clip.x1, rowUL, rowVL, rowShade, at, rowUR, rowVR};
      ++pending;
    };
    if (meet && hasL && hasR) {
      add(xsL, xeR, split);
    } else {
      // Each alone, in the order they were given; all of a left row lies before its split.
      auto addLeft = [&] {
        if (hasL) add(xsL, xeL, xeL);
      };
      auto addRight = [&] {
        if (hasR) add(xsR, xeR, xsR);
      };
      if (leftFirst) {
        addLeft();
        addRight();
      } else {
        addRight();
        addLeft();
      }
    }
    if (pending > kBatch - 2) flush();
  }
  flush();
}

// Additive layers (flames, glows, sparks) are soft light: across their rows the grain does not
// show, but a row repeated where a flame is stretched a little reads as a seam. They are
// filtered down the rows only, at half the cost.
template <Blend B>
int FilterFor(const Image& img, const Piece& p) {
  if (!FiltersTexels(img, p.pu, p.pv)) return 0;
  return B == Blend::Add ? 1 : 2;
}

template <Blend B, bool kShaded>
void Pieces(const Target& t, const Image& img, const Corner (&v)[3], const Piece& left, const Piece* right,
            bool leftFirst, int filter, int ox, int oy) {
  switch (filter) {
    case 0: return PiecePixels<B, kShaded, 0>(t, img, v, left, right, leftFirst, ox, oy);
    case 1: return PiecePixels<B, kShaded, 1>(t, img, v, left, right, leftFirst, ox, oy);
    default: return PiecePixels<B, kShaded, 2>(t, img, v, left, right, leftFirst, ox, oy);
  }
}

// Whether triangles a and b (three indices each) share an edge; if so, the corner of each off
// it.
bool SharedEdge(const int* a, const int* b, int& ja, int& jb) {
  int shared = 0;
  ja = jb = -1;
  for (int i = 0; i < 3; ++i) {
    if (a[i] == b[0] || a[i] == b[1] || a[i] == b[2])
      ++shared;
    else
      ja = i;
  }
  if (shared != 2 || ja < 0) return false;
  for (int i = 0; i < 3; ++i)
    if (b[i] != a[(ja + 1) % 3] && b[i] != a[(ja + 2) % 3]) jb = i;
  return jb >= 0;
}

template <Blend B>
void Triangles(const Target& t, const Image& img, const Vertex* vertices, const int* indices, int count) {
  const Point first = vertices[indices[0]].position;
  auto whole = [](float f) { return std::isfinite(f) && std::fabs(f) < 1e7f ? static_cast<int>(std::floor(f)) : 0; };
  const int ox = whole(first.x), oy = whole(first.y);
  // Drawn once per repainted rectangle it touches, a mesh mostly lies outside the clip; a
  // triangle whose bounds miss it (with a pixel to spare for rounding) would draw nothing.
  auto corners = [&](int k, Corner(&c)[3]) {
    for (int i = 0; i < 3; ++i) {
      const Vertex& v = vertices[indices[k + i]];
      c[i] = {{v.position.x - static_cast<float>(ox), v.position.y - static_cast<float>(oy)}, v.uv, v.color};
    }
    const float minX = std::min({c[0].p.x, c[1].p.x, c[2].p.x}), maxX = std::max({c[0].p.x, c[1].p.x, c[2].p.x});
    const float minY = std::min({c[0].p.y, c[1].p.y, c[2].p.y}), maxY = std::max({c[0].p.y, c[1].p.y, c[2].p.y});
    return !(maxX + 1.f < static_cast<float>(t.clip.x0 - ox) || minX - 1.f > static_cast<float>(t.clip.x1 - ox) ||
             maxY + 1.f < static_cast<float>(t.clip.y0 - oy) || minY - 1.f > static_cast<float>(t.clip.y1 - oy));
  };
  auto flat = [](const Corner(&c)[3], Color color) {
    return SameColor(c[0].color, color) && SameColor(c[1].color, color) && SameColor(c[2].color, color);
  };
  for (int k = 0; k + 3 <= count; k += 3) {
    Corner c[3];
    Piece p;
    if (!corners(k, c) || !SetUp(img, c, p)) continue;
    const int filter = FilterFor<B>(img, p);
    const bool shaded = !flat(c, c[0].color);
    // The next triangle of one colour sharing an edge with this one, on its other side and
    // sampled alike, is drawn with it; the one left of the edge is the one whose rows it ends.
    int ja = 0, jb = 0;
    Corner d[3];
    Piece q;
    if (!shaded && k + 6 <= count && SharedEdge(indices + k, indices + k + 3, ja, jb) && corners(k + 3, d) &&
        flat(d, c[0].color) && SetUp(img, d, q) && FilterFor<B>(img, q) == filter) {
      const float sc = p.e[ja].a, sd = q.e[jb].a;
      if (sc < 0.f && sd > 0.f) {
        Pieces<B, false>(t, img, c, p, &q, true, filter, ox, oy);
        k += 3;
        continue;
      }
      if (sc > 0.f && sd < 0.f) {
        Pieces<B, false>(t, img, c, q, &p, false, filter, ox, oy);
        k += 3;
        continue;
      }
    }
    if (shaded)
      Pieces<B, true>(t, img, c, p, nullptr, true, filter, ox, oy);
    else
      Pieces<B, false>(t, img, c, p, nullptr, true, filter, ox, oy);
  }
}

}  // namespace

std::vector<std::uint32_t> Premultiply(const std::uint8_t* rgba, int width, int height) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(std::max(width, 0)) *
                                 static_cast<std::size_t>(std::max(height, 0)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t* p = rgba + i * 4;
    const std::uint32_t a = p[3];
    out[i] = a << 24 | Div255(p[0] * a) << 16 | Div255(p[1] * a) << 8 | Div255(p[2] * a);
  }
  return out;
}

std::vector<std::uint32_t> Halve(const Image& image, int* width, int* height) {
  const int w = (image.width + 1) / 2, h = (image.height + 1) / 2;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    // The last row and column of an odd side stand in for their missing neighbours.
    const std::uint32_t* r0 = image.pixels + static_cast<std::ptrdiff_t>(2 * y) * image.width;
    const std::uint32_t* r1 =
        image.pixels + static_cast<std::ptrdiff_t>(std::min(2 * y + 1, image.height - 1)) * image.width;
    for (int x = 0; x < w; ++x) {
      const int x0 = 2 * x, x1 = std::min(2 * x + 1, image.width - 1);
      const std::uint32_t q[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
      std::uint32_t texel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t sum = 2;
        for (std::uint32_t p : q) sum += p >> shift & 255;
        texel |= (sum / 4) << shift;
      }
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = texel;
    }
  }
  *width = w;
  *height = h;
  return out;
}

std::vector<RowSpan> RowSpans(const Image& image) {
  std::vector<RowSpan> spans(static_cast<std::size_t>(std::max(image.height, 0)));
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.width;
    int first = 0, end = image.width;
    while (first < end && row[first] == 0) ++first;
    while (end > first && row[end - 1] == 0) --end;
    spans[static_cast<std::size_t>(y)] = {first, end};
  }
  const auto h = static_cast<std::size_t>(std::max(image.height, 0));
  for (std::size_t run = 2; run <= h; run *= 2) {
    const std::size_t half = spans.size() - h;  // the table of runs of run / 2
    spans.resize(spans.size() + h);
    for (std::size_t y = 0; y < h; ++y)
      spans[half + h + y] = Joined(spans[half + y], spans[half + std::min(y + run / 2, h - 1)]);
  }
  return spans;
}

int ReductionFor(const Image& image, const Vertex& a, const Vertex& b, const Vertex& c) {
  auto cross = [](float ax, float ay, float bx, float by) { return std::fabs(ax * by - ay * bx); };
  const float pixels = cross(b.position.x - a.position.x, b.position.y - a.position.y, c.position.x - a.position.x,
                             c.position.y - a.position.y);
  const float texels = cross(b.uv.x - a.uv.x, b.uv.y - a.uv.y, c.uv.x - a.uv.x, c.uv.y - a.uv.y) *
                       static_cast<float>(image.width) * static_cast<float>(image.height);
  if (!(pixels > 0.f) || !(texels > 0.f) || !std::isfinite(pixels) || !std::isfinite(texels)) return 0;
  // Texels per pixel along a side is the square root of the areas' ratio; a little slack keeps
  // exactly half the size, worked out in floats, at one halving.
  const float halvings = 0.5f * std::log2(texels / pixels) + 0.05f;
  return halvings >= 1.f ? static_cast<int>(std::min(halvings, 15.f)) : 0;
}

void Fill(const Target& target, PixelRect r, Color color, Blend blend) {
  r = Intersection(r, target.clip);
  if (r.Empty()) return;
  const std::uint32_t s = Tint(0xFFFFFFFFu, MakeMod(color));
  // Opaque paint over anything is the paint itself.
  Rows<true>(target, r, &s, 0, 0, 0, Mod{}, blend == Blend::Alpha && color.a == 255 ? Blend::None : blend);
}

void Copy(const Target& target, const std::uint32_t* source, int sourceStride, PixelRect r) {
  r = Intersection(r, target.clip);
  for (int y = r.y0; y < r.y1; ++y)
    std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + r.x0,
                source + static_cast<std::ptrdiff_t>(y) * sourceStride + r.x0,
                static_cast<std::size_t>(r.Width()) * sizeof(std::uint32_t));
}

void Blit(const Target& target, const Image& image, int x, int y, Color tint, Blend blend) {
  const PixelRect r = Intersection({x, y, x + image.width, y + image.height}, target.clip);
  if (r.Empty() || !image.pixels) return;
  Rows<false>(target, r, image.pixels, image.width, x, y, MakeMod(tint), blend, image.spans);
}

bool UseWideLanes(bool wanted) {
  wideLanesWanted = wanted;
  return kernels::HasWideLanes();
}

void DrawTriangles(const Target& target, const Image& image, Blend blend, const Vertex* vertices, const int* indices,
                   int count) {
  if (!image.pixels || image.width <= 0 || image.height <= 0 || target.clip.Empty() || count < 3) return;
  switch (blend) {
    case Blend::None: return Triangles<Blend::None>(target, image, vertices, indices, count);
    case Blend::Alpha: return Triangles<Blend::Alpha>(target, image, vertices, indices, count);
    case Blend::Add: return Triangles<Blend::Add>(target, image, vertices, indices, count);
  }
}

}  // namespace soft
