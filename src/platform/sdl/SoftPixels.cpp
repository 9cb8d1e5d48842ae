// The arithmetic is 8-bit fixed point throughout: x/255 is rounded as ((x+128) + (x+128)/256)/256,
// exact for every product of two bytes. Premultiplied sources keep each sum of a blend within a
// byte, so channels never carry into each other.
#include "platform/sdl/SoftPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sdl::soft {
namespace {

constexpr std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// A tint as per-channel multipliers of a premultiplied texel: alpha is folded into the colour.
struct Mod {
  std::uint32_t a = 255, r = 255, g = 255, b = 255;
  bool White() const { return a == 255 && r == 255 && g == 255 && b == 255; }
};

Mod MakeMod(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return {a, Div255(r * a), Div255(g * a), Div255(b * a)};
}
Mod MakeMod(SDL_Color c) { return MakeMod(c.r, c.g, c.b, c.a); }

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

#if defined(__SSE2__)
__m128i Mul255(__m128i x, __m128i f) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four tinted source pixels over four target pixels.
template <Blend B>
__m128i Over4(__m128i d, __m128i s, __m128i mod) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = Mul255(_mm_unpacklo_epi8(s, zero), mod);
  const __m128i hi = Mul255(_mm_unpackhi_epi8(s, zero), mod);
  if constexpr (B == Blend::None) {
    return _mm_packus_epi16(lo, hi);
  } else if constexpr (B == Blend::Add) {
    return _mm_adds_epu8(d, _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF)));
  } else {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i invLo = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF));
    const __m128i invHi = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF));
    const __m128i dLo = Mul255(_mm_unpacklo_epi8(d, zero), invLo);
    const __m128i dHi = Mul255(_mm_unpackhi_epi8(d, zero), invHi);
    return _mm_packus_epi16(_mm_add_epi16(lo, dLo), _mm_add_epi16(hi, dHi));
  }
}
#endif

// `n` pixels of `s` (or its one pixel again and again, when `kOne`) tinted over `d`.
template <Blend B, bool kOne>
void Row(std::uint32_t* d, const std::uint32_t* s, int n, const Mod& m) {
  if (B == Blend::None && m.White()) {
    if (kOne)
      std::fill_n(d, n, *s);
    else
      std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof *d);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i mod = _mm_set_epi16(static_cast<short>(m.a), static_cast<short>(m.r), static_cast<short>(m.g),
                                    static_cast<short>(m.b), static_cast<short>(m.a), static_cast<short>(m.r),
                                    static_cast<short>(m.g), static_cast<short>(m.b));
  const __m128i one = _mm_set1_epi32(static_cast<int>(*s));
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = kOne ? one : _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // Clear texels change nothing unless they replace what is there.
    if (B != Blend::None && !kOne && _mm_movemask_epi8(_mm_cmpeq_epi32(sv, _mm_setzero_si128())) == 0xFFFF) continue;
    auto* out = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(out, Over4<B>(_mm_loadu_si128(out), sv, mod));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t p = s[kOne ? 0 : i];
    if (B != Blend::None && p == 0) continue;
    d[i] = Over<B>(d[i], m.White() ? p : Tint(p, m));
  }
}

template <bool kOne>
void Rows(const Target& t, PixelRect r, const std::uint32_t* s, int sStride, int sx, int sy, const Mod& m, Blend blend) {
  const int n = r.x1 - r.x0;
  for (int y = r.y0; y < r.y1; ++y) {
    std::uint32_t* d = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride + r.x0;
    const std::uint32_t* src = kOne ? s : s + static_cast<std::ptrdiff_t>(y - sy) * sStride + (r.x0 - sx);
    switch (blend) {
      case Blend::None: Row<Blend::None, kOne>(d, src, n, m); break;
      case Blend::Alpha: Row<Blend::Alpha, kOne>(d, src, n, m); break;
      case Blend::Add: Row<Blend::Add, kOne>(d, src, n, m); break;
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
Plane EdgeOf(const SDL_FPoint& p, const SDL_FPoint& q) {
  return {p.y - q.y, q.x - p.x, p.x * q.y - q.x * p.y};
}

struct Shade {
  Plane r, g, b, a;
  Mod At(float x, float y) const {
    auto byte = [](float v) { return static_cast<std::uint32_t>(v > 0.f ? (v < 255.f ? v + 0.5f : 255.f) : 0.f); };
    return MakeMod(byte(r.At(x, y)), byte(g.At(x, y)), byte(b.At(x, y)), byte(a.At(x, y)));
  }
};

// Positions are taken from a whole-pixel origin shared by all the triangles of a call: moved
// by whole pixels, a mesh then covers and samples exactly the same pixels, so a baked copy of
// it matches drawing it directly.
struct Corner {
  SDL_FPoint p;
  SDL_FPoint uv;
  SDL_Color color;
};

template <Blend B, bool kShaded>
void Triangle(const Target& t, const Image& img, const Corner (&v)[3], int ox, int oy) {
  Plane e[3] = {EdgeOf(v[1].p, v[2].p), EdgeOf(v[2].p, v[0].p), EdgeOf(v[0].p, v[1].p)};
  float area = e[0].At(v[0].p.x, v[0].p.y);
  if (!(std::fabs(area) > 0.f) || !std::isfinite(area)) return;
  if (area < 0) {
    for (Plane& p : e) p = {-p.a, -p.b, -p.c};
    area = -area;
  }
  const float minY = std::min({v[0].p.y, v[1].p.y, v[2].p.y}), maxY = std::max({v[0].p.y, v[1].p.y, v[2].p.y});
  const PixelRect clip{t.clip.x0 - ox, t.clip.y0 - oy, t.clip.x1 - ox, t.clip.y1 - oy};
  const int y0 = ClampToInt(std::floor(minY), clip.y0, clip.y1);
  const int y1 = ClampToInt(std::ceil(maxY), clip.y0, clip.y1);

  // A corner attribute spread over the triangle: the barycentric blend as a plane.
  auto spread = [&](float a0, float a1, float a2) {
    const float inv = 1.f / area;
    return Plane{(e[0].a * a0 + e[1].a * a1 + e[2].a * a2) * inv, (e[0].b * a0 + e[1].b * a1 + e[2].b * a2) * inv,
                 (e[0].c * a0 + e[1].c * a1 + e[2].c * a2) * inv};
  };
  const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
  const Plane pu = spread(v[0].uv.x * w, v[1].uv.x * w, v[2].uv.x * w);
  const Plane pv = spread(v[0].uv.y * h, v[1].uv.y * h, v[2].uv.y * h);
  Shade shade;
  if constexpr (kShaded) {
    auto channel = [&](auto get) { return spread(get(v[0].color), get(v[1].color), get(v[2].color)); };
    shade = {channel([](SDL_Color c) { return float(c.r); }), channel([](SDL_Color c) { return float(c.g); }),
             channel([](SDL_Color c) { return float(c.b); }), channel([](SDL_Color c) { return float(c.a); })};
  }
  const Mod flat = MakeMod(v[0].color);
  const bool white = flat.White();
  const float maxU = w - 1.f, maxV = h - 1.f;

  for (int y = y0; y < y1; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    int xs = clip.x0, xe = clip.x1;
    bool inside = true;
    for (const Plane& edge : e) {
      const float r = edge.b * cy + edge.c;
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
    if (!inside || xs >= xe) continue;
    const float cx = static_cast<float>(xs) + 0.5f;
    float u = pu.At(cx, cy), tv = pv.At(cx, cy);
    std::uint32_t* out = t.pixels + static_cast<std::ptrdiff_t>(y + oy) * t.stride + ox;
    for (int x = xs; x < xe; ++x, u += pu.a, tv += pv.a) {
      const int tx = static_cast<int>(u > 0.f ? (u < maxU ? u : maxU) : 0.f);
      const int ty = static_cast<int>(tv > 0.f ? (tv < maxV ? tv : maxV) : 0.f);
      const std::uint32_t p = img.pixels[static_cast<std::ptrdiff_t>(ty) * img.width + tx];
      if (B != Blend::None && p == 0) continue;
      if constexpr (kShaded)
        out[x] = Over<B>(out[x], Tint(p, shade.At(static_cast<float>(x) + 0.5f, cy)));
      else
        out[x] = Over<B>(out[x], white ? p : Tint(p, flat));
    }
  }
}

template <Blend B>
void Triangles(const Target& t, const Image& img, const SDL_Vertex* vertices, const int* indices, int count) {
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  const SDL_FPoint first = vertices[indices[0]].position;
  auto whole = [](float f) { return std::isfinite(f) && std::fabs(f) < 1e7f ? static_cast<int>(std::floor(f)) : 0; };
  const int ox = whole(first.x), oy = whole(first.y);
  for (int k = 0; k + 3 <= count; k += 3) {
    Corner c[3];
    for (int i = 0; i < 3; ++i) {
      const SDL_Vertex& v = vertices[indices[k + i]];
      c[i] = {{v.position.x - static_cast<float>(ox), v.position.y - static_cast<float>(oy)}, v.tex_coord, v.color};
    }
    if (same(c[0].color, c[1].color) && same(c[0].color, c[2].color))
      Triangle<B, false>(t, img, c, ox, oy);
    else
      Triangle<B, true>(t, img, c, ox, oy);
  }
}

}  // namespace

std::vector<std::uint32_t> Premultiply(const std::uint8_t* rgba, int width, int height) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t* p = rgba + i * 4;
    const std::uint32_t a = p[3];
    out[i] = a << 24 | Div255(p[0] * a) << 16 | Div255(p[1] * a) << 8 | Div255(p[2] * a);
  }
  return out;
}

void Fill(const Target& target, PixelRect r, SDL_Color color, Blend blend) {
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
                static_cast<std::size_t>(r.x1 - r.x0) * sizeof(std::uint32_t));
}

void Blit(const Target& target, const Image& image, int x, int y, SDL_Color tint, Blend blend) {
  const PixelRect r = Intersection({x, y, x + image.width, y + image.height}, target.clip);
  if (r.Empty() || !image.pixels) return;
  Rows<false>(target, r, image.pixels, image.width, x, y, MakeMod(tint), blend);
}

void DrawTriangles(const Target& target, const Image& image, Blend blend, const SDL_Vertex* vertices,
                   const int* indices, int count) {
  if (!image.pixels || image.width <= 0 || image.height <= 0 || target.clip.Empty() || count < 3) return;
  switch (blend) {
    case Blend::None: return Triangles<Blend::None>(target, image, vertices, indices, count);
    case Blend::Alpha: return Triangles<Blend::Alpha>(target, image, vertices, indices, count);
    case Blend::Add: return Triangles<Blend::Add>(target, image, vertices, indices, count);
  }
}

}  // namespace sdl::soft
