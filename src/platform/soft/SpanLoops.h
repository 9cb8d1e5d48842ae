// The row loops themselves, written once over a lane width (SpanLanes.h) and built by each
// width's own file. Each pixel's sum is the scalar loops' (SoftPixels.cpp) operation for
// operation, so a row gives the same pixels however its steps fall. Internal linkage only, and
// nothing of the standard library that a file could emit for the others to share: the files
// that include this are built for different CPUs.
#pragma once

#include <cstdint>

#include "platform/soft/SpanKernels.h"
#include "platform/soft/SpanLanes.h"

namespace soft::kernels {
namespace {

template <class L>
[[gnu::always_inline]] inline typename L::I Mul255(typename L::I x, typename L::I f) {
  const typename L::I t = L::Add16(L::MulLo16(x, f), L::Set16(128));
  return L::template ShiftRight16<8>(L::Add16(t, L::template ShiftRight16<8>(t)));
}

// (p * (256 - w) + q * w) / 256 rounded down in each 16-bit lane, as p + (q - p) * w / 256:
// with `w128` = 128 w, the high half of 2 (q - p) * w128 is that product's floor.
template <class L>
[[gnu::always_inline]] inline typename L::I Mix16(typename L::I p, typename L::I q, typename L::I w128) {
  return L::Add16(p, L::MulHi16(L::template ShiftLeft16<1>(L::Sub16(q, p)), w128));
}

// Pixels p mixed with q, each by its own weight in 1/256ths: the weights of the first two pixels
// of each four in all their 16-bit lanes (`lo`), then of the other two (`hi`).
template <class L>
struct Weights {
  typename L::I lo, hi;
  [[gnu::always_inline]] explicit Weights(typename L::I w) {
    const typename L::I w128 = L::template ShiftLeft16<7>(L::Pack32(w, w));
    const typename L::I pairs = L::Lo16(w128, w128);
    lo = L::Lo32(pairs, pairs);
    hi = L::Hi32(pairs, pairs);
  }
};

template <class L>
[[gnu::always_inline]] inline typename L::I Mixed(typename L::I p, typename L::I q, const Weights<L>& w) {
  const typename L::I none = L::Zero();
  return L::PackU16(Mix16<L>(L::Lo8(p, none), L::Lo8(q, none), w.lo), Mix16<L>(L::Hi8(p, none), L::Hi8(q, none), w.hi));
}

template <class L>
typename L::I ModLanes(const Mod& m) {
  return L::Halves(_mm_set_epi16(static_cast<short>(m.a), static_cast<short>(m.r), static_cast<short>(m.g),
                                 static_cast<short>(m.b), static_cast<short>(m.a), static_cast<short>(m.r),
                                 static_cast<short>(m.g), static_cast<short>(m.b)));
}

// Source pixels, tinted when `kTint` (the first two of each four by `modLo`, the others by
// `modHi`), over target pixels.
template <class L, Blend B, bool kTint>
[[gnu::always_inline]] inline typename L::I Over(typename L::I d, typename L::I s, typename L::I modLo,
                                                 typename L::I modHi) {
  const typename L::I zero = L::Zero();
  if constexpr (kTint) s = L::PackU16(Mul255<L>(L::Lo8(s, zero), modLo), Mul255<L>(L::Hi8(s, zero), modHi));
  if constexpr (B == Blend::None) {
    return s;
  } else if constexpr (B == Blend::Add) {
    // Saturating per channel; the target's alpha stays.
    return L::AddSat8(d, L::And(s, L::Set32(0x00FFFFFFu)));
  } else {
    // 255 - alpha in every 16-bit lane of its pixel.
    const typename L::I a = L::template ShiftRight32<24>(s);
    const typename L::I inv = L::Sub16(L::Set16(255), L::Or(a, L::template ShiftLeft32<16>(a)));
    const typename L::I dLo = Mul255<L>(L::Lo8(d, zero), L::Lo32(inv, inv));
    const typename L::I dHi = Mul255<L>(L::Hi8(d, zero), L::Hi32(inv, inv));
    return L::Add8(s, L::PackU16(dLo, dHi));
  }
}

// What a triangle's rows share, as lanes.
template <class L>
struct Setup {
  typename L::I mod, stride;
  typename L::F maxU, maxV, du, dv, du2, dv2;
  typename L::F tapMaxU, tapMaxV;  // where a filtered sample's point is kept
  int texels;                      // the image's, for the lanes that read whole runs of them
  [[gnu::always_inline]] explicit Setup(const SpanTriangle& k)
      : mod(ModLanes<L>(k.tint)),
        stride(L::Set32(static_cast<std::uint32_t>(k.image->width) << 16 | 1u)),
        maxU(L::SetF(static_cast<float>(k.image->width) - 1.f)),
        maxV(L::SetF(static_cast<float>(k.image->height) - 1.f)),
        du(L::SetF(k.du)),
        dv(L::SetF(k.dv)),
        du2(L::SetF(k.du2)),
        dv2(L::SetF(k.dv2)),
        tapMaxU(L::SetF(static_cast<float>(k.image->width) - (1.f + 1.f / 256.f))),
        tapMaxV(L::SetF(static_cast<float>(k.image->height) - (1.f + 1.f / 256.f))),
        texels(k.image->width * k.image->height) {}
};

// The texels at points (u, v): the nearest one (kFilter 0), the two rows around the point
// (1), or the four texels around it (2), as TapAt, DownTapAt and their filters give them.
template <class L, int kFilter>
[[gnu::always_inline]] inline typename L::I Sample(const Image& img, const Setup<L>& k, typename L::F u,
                                                   typename L::F v) {
  const typename L::F zero = L::ZeroF(), half = L::SetF(0.5f), scale = L::SetF(256.f);
  const std::uint32_t* px = img.pixels;
  auto at = [&](typename L::I x, typename L::I y) {
    return L::Madd16(L::Or(x, L::template ShiftLeft32<16>(y)), k.stride);
  };
  if constexpr (kFilter == 0) {
    const typename L::I x = L::Truncate(L::Min(L::Max(u, zero), k.maxU));
    const typename L::I y = L::Truncate(L::Min(L::Max(v, zero), k.maxV));
    return L::Gather(px, at(x, y));
  } else if constexpr (kFilter == 1) {
    u = L::Min(L::Max(u, zero), k.maxU);
    v = L::Min(L::Max(L::Sub(v, half), zero), k.tapMaxV);
    const typename L::I x = L::Truncate(u), y = L::Truncate(v);
    const typename L::I fy = L::Truncate(L::Mul(L::Sub(v, L::ToFloat(y)), scale));
    const typename L::I i = at(x, y);
    typename L::I top, bottom;
    L::GatherDown(px, x, y, i, img.width, k.texels, top, bottom);
    if (L::AllZero(L::Or(top, bottom))) return L::Zero();
    return Mixed<L>(top, bottom, Weights<L>(fy));
  } else {
    u = L::Min(L::Max(L::Sub(u, half), zero), k.tapMaxU);
    v = L::Min(L::Max(L::Sub(v, half), zero), k.tapMaxV);
    const typename L::I x = L::Truncate(u), y = L::Truncate(v);
    const typename L::I fx = L::Truncate(L::Mul(L::Sub(u, L::ToFloat(x)), scale));
    const typename L::I fy = L::Truncate(L::Mul(L::Sub(v, L::ToFloat(y)), scale));
    typename L::I a, b, c, d;
    L::GatherSquare(px, x, y, at(x, y), img.width, k.texels, a, b, c, d);
    if (L::AllZero(L::Or(L::Or(a, b), L::Or(c, d)))) return L::Zero();
    // Down first, the left texels and the right ones, then across, unpacked only once.
    const Weights<L> wy(fy), wx(fx);
    const typename L::I none = L::Zero();
    const typename L::I leftLo = Mix16<L>(L::Lo8(a, none), L::Lo8(c, none), wy.lo);
    const typename L::I leftHi = Mix16<L>(L::Hi8(a, none), L::Hi8(c, none), wy.hi);
    const typename L::I rightLo = Mix16<L>(L::Lo8(b, none), L::Lo8(d, none), wy.lo);
    const typename L::I rightHi = Mix16<L>(L::Hi8(b, none), L::Hi8(d, none), wy.hi);
    return L::PackU16(Mix16<L>(leftLo, rightLo, wx.lo), Mix16<L>(leftHi, rightHi, wx.hi));
  }
}

// Each pixel's colour along a shaded row as multipliers of a premultiplied texel, the first two
// of each four in `lo`, the others in `hi`.
template <class L>
[[gnu::always_inline]] inline void ShadeMods(const ShadeRow& shade, typename L::F fx, typename L::I& lo,
                                             typename L::I& hi) {
  const typename L::F zero = L::ZeroF();
  typename L::I c[4];
  for (int i = 0; i < 4; ++i) {
    const typename L::F v = L::Add(L::Mul(L::SetF(shade.step[i]), fx), L::SetF(shade.start[i]));
    c[i] = L::Truncate(L::Add(L::Min(L::Max(v, zero), L::SetF(255.f)), L::SetF(0.5f)));
  }
  const typename L::I bg = L::Lo32(c[2], c[1]), ra = L::Lo32(c[0], c[3]);
  const typename L::I bgHi = L::Hi32(c[2], c[1]), raHi = L::Hi32(c[0], c[3]);
  const typename L::I alphaLane = L::Halves(_mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0));
  auto premultiplied = [&](typename L::I bgra) {
    return L::Or(L::AndNot(alphaLane, Mul255<L>(bgra, L::AlphaWords(bgra))), L::And(alphaLane, bgra));
  };
  lo = premultiplied(L::Pack32(L::Lo64(bg, ra), L::Hi64(bg, ra)));
  hi = premultiplied(L::Pack32(L::Lo64(bgHi, raHi), L::Hi64(bgHi, raHi)));
}

// A row's pixels from `x`, L::kN at a time; the last few too when the row's pixels reach
// `limit`, the ones past xe written back as they were. Needs texture sides below 2^15, for the
// 16-bit multiply of the texel index.
template <class L, Blend B, bool kTint, bool kShaded, int kFilter>
[[gnu::always_inline]] inline int Steps(const SpanTriangle& t, const Setup<L>& k, const SpanRow& r, int x) {
  constexpr int kN = L::kN;
  constexpr bool kTinted = kTint || kShaded;
  const typename L::F ru = L::SetF(r.rowU), rv = L::SetF(r.rowV), step = L::SetF(static_cast<float>(kN));
  const typename L::F ru2 = L::SetF(r.rowU2), rv2 = L::SetF(r.rowV2), split = L::SetF(static_cast<float>(r.split));
  typename L::F fx = L::Add(L::IotaF(), L::SetF(static_cast<float>(x) + 0.5f));
  const int xe = r.xe;
  for (; x + kN <= xe || (x < xe && x + kN <= r.limit); x += kN, fx = L::Add(fx, step)) {
    typename L::F u = L::Add(L::Mul(k.du, fx), ru), v = L::Add(L::Mul(k.dv, fx), rv);
    if constexpr (!kShaded) {
      if (x >= r.split) {
        u = L::Add(L::Mul(k.du2, fx), ru2);
        v = L::Add(L::Mul(k.dv2, fx), rv2);
      } else if (x + kN > r.split) {
        // Centres are x + 0.5: past the split is from it on.
        const typename L::F right = L::GreaterF(fx, split);
        u = L::Select(right, u, L::Add(L::Mul(k.du2, fx), ru2));
        v = L::Select(right, v, L::Add(L::Mul(k.dv2, fx), rv2));
      }
    }
    const typename L::I s = Sample<L, kFilter>(*t.image, k, u, v);
    // Clear texels, tinted or not, blend to what is there: a step of them leaves the pixels be.
    if (B != Blend::None && L::AllZero(s)) {
      if (x + kN > xe) return xe;
      continue;
    }
    typename L::I modLo = k.mod, modHi = k.mod;
    if constexpr (kShaded) ShadeMods<L>(*r.shade, fx, modLo, modHi);
    std::uint32_t* d = r.out + x;
    const typename L::I before = L::Load(d);
    typename L::I after = Over<L, B, kTinted>(before, s, modLo, modHi);
    if (x + kN > xe) {
      const typename L::I past = L::Greater32(L::Add32(L::Iota(), L::Set32(static_cast<std::uint32_t>(x))),
                                              L::Set32(static_cast<std::uint32_t>(xe - 1)));
      L::Store(d, L::Or(L::AndNot(past, after), L::And(past, before)));
      return xe;
    }
    L::Store(d, after);
  }
  return x;
}

template <class L, Blend B, bool kOne, bool kTint>
[[gnu::always_inline]] inline int RowSteps(std::uint32_t* d, const std::uint32_t* s, int n, const Mod& m, int i) {
  const typename L::I mod = ModLanes<L>(m), one = L::Set32(*s);
  for (; i + L::kN <= n; i += L::kN) {
    const typename L::I sv = kOne ? one : L::Load(s + i);
    // Clear texels change nothing unless they replace what is there.
    if (B != Blend::None && !kOne && L::AllZero(sv)) continue;
    L::Store(d + i, Over<L, B, kTint>(L::Load(d + i), sv, mod, mod));
  }
  return i;
}

// The widest steps first, then four-pixel ones for what is left.
template <class L, Blend B, Tinting T, int kFilter>
void SpanEntry(const SpanTriangle& t, SpanRow* rows, int count) {
  const Setup<L> k(t);
  bool narrowLeft = false;
  const Image& img = *t.image;
  // Texels fetched ahead, a row at a time: those under the row's first and last pixels and
  // the row below, where the row's loads would otherwise wait on the cache.
  const int lastColumn = img.width - 1, lastRow = img.height > 1 ? img.height - 2 : 0;
  auto prefetchAt = [&](const SpanRow& r, int x) {
    const float fx = static_cast<float>(x) + 0.5f;
    const bool right = T != kShaded && x >= r.split;
    const float u = right ? t.du2 * fx + r.rowU2 : t.du * fx + r.rowU;
    const float v = right ? t.dv2 * fx + r.rowV2 : t.dv * fx + r.rowV;
    const int tx = u > 0.f ? (u < static_cast<float>(lastColumn) ? static_cast<int>(u) : lastColumn) : 0;
    const int ty = v > 0.f ? (v < static_cast<float>(lastRow) ? static_cast<int>(v) : lastRow) : 0;
    const std::uint32_t* p = img.pixels + static_cast<std::ptrdiff_t>(ty) * img.width + tx;
    _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
    if (img.height > 1) _mm_prefetch(reinterpret_cast<const char*>(p + img.width), _MM_HINT_T0);
  };
  auto prefetch = [&](const SpanRow& r) {
    prefetchAt(r, r.xs);
    prefetchAt(r, r.xe - 1);
    _mm_prefetch(reinterpret_cast<const char*>(r.out + r.xs), _MM_HINT_T0);
  };
  if (count > 0) prefetch(rows[0]);
  for (int i = 0; i < count; ++i) {
    if (i + 1 < count) prefetch(rows[i + 1]);
    rows[i].xs = Steps<L, B, T != kWhite, T == kShaded, kFilter>(t, k, rows[i], rows[i].xs);
    narrowLeft = narrowLeft || rows[i].xs < rows[i].xe;
  }
  if constexpr (L::kN > 4) {
    if (!narrowLeft) return;
    const Setup<L128> narrow(t);
    for (int i = 0; i < count; ++i)
      if (rows[i].xs < rows[i].xe)
        rows[i].xs = Steps<L128, B, T != kWhite, T == kShaded, kFilter>(t, narrow, rows[i], rows[i].xs);
  }
}

template <class L, Blend B, bool kOne, bool kTint>
int RowEntry(std::uint32_t* d, const std::uint32_t* s, int n, const Mod& m) {
  int i = RowSteps<L, B, kOne, kTint>(d, s, n, m, 0);
  if constexpr (L::kN > 4)
    if (i + 4 <= n) i = RowSteps<L128, B, kOne, kTint>(d, s, n, m, i);
  return i;
}

template <class L, Blend B, Tinting T>
constexpr void AddFilters(Kernels& k) {
  auto& slot = k.span[static_cast<int>(B)][T];
  slot[0] = &SpanEntry<L, B, T, 0>;
  slot[1] = &SpanEntry<L, B, T, 1>;
  slot[2] = &SpanEntry<L, B, T, 2>;
}

template <class L, Blend B>
constexpr void AddBlend(Kernels& k) {
  AddFilters<L, B, kWhite>(k);
  AddFilters<L, B, kFlat>(k);
  AddFilters<L, B, kShaded>(k);
  auto& row = k.row[static_cast<int>(B)];
  row[0][0] = &RowEntry<L, B, false, false>;
  row[0][1] = &RowEntry<L, B, false, true>;
  row[1][0] = &RowEntry<L, B, true, false>;
  row[1][1] = &RowEntry<L, B, true, true>;
}

template <class L>
constexpr Kernels MakeKernels() {
  Kernels k{};
  AddBlend<L, Blend::None>(k);
  AddBlend<L, Blend::Alpha>(k);
  AddBlend<L, Blend::Add>(k);
  return k;
}

}  // namespace
}  // namespace soft::kernels
