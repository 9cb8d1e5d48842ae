// The vector operations the row loops use, as four 32-bit lanes (SSE2) or eight (AVX2). Every
// byte, 16-bit and 32-bit operation works within each 128-bit half, so eight lanes are two
// four-pixel steps side by side and give their pixels exactly. Only for the loops' own files:
// everything here has internal linkage, as those files are built for different CPUs.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace soft::kernels {
namespace {

#if defined(__SSE2__)
struct L128 {
  using I = __m128i;
  using F = __m128;
  static constexpr int kN = 4;
  static I Zero() { return _mm_setzero_si128(); }
  static F ZeroF() { return _mm_setzero_ps(); }
  static I Set32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static I Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static F SetF(float v) { return _mm_set1_ps(v); }
  // A 128-bit pattern in every half.
  static I Halves(__m128i v) { return v; }
  static F IotaF() { return _mm_set_ps(3.f, 2.f, 1.f, 0.f); }
  static I Iota() { return _mm_set_epi32(3, 2, 1, 0); }
  static I Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(std::uint32_t* p, I v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static F Add(F a, F b) { return _mm_add_ps(a, b); }
  static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
  static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
  // The second operand where the first is NaN, as the scalar loops clamp.
  static F Min(F a, F b) { return _mm_min_ps(a, b); }
  static F Max(F a, F b) { return _mm_max_ps(a, b); }
  static F GreaterF(F a, F b) { return _mm_cmpgt_ps(a, b); }
  // b where `m` is set, else a.
  static F Select(F m, F a, F b) { return _mm_or_ps(_mm_and_ps(m, b), _mm_andnot_ps(m, a)); }
  static I Truncate(F a) { return _mm_cvttps_epi32(a); }
  static F ToFloat(I a) { return _mm_cvtepi32_ps(a); }
  static I Or(I a, I b) { return _mm_or_si128(a, b); }
  static I And(I a, I b) { return _mm_and_si128(a, b); }
  static I AndNot(I a, I b) { return _mm_andnot_si128(a, b); }
  static I Add8(I a, I b) { return _mm_add_epi8(a, b); }
  static I AddSat8(I a, I b) { return _mm_adds_epu8(a, b); }
  static I Add16(I a, I b) { return _mm_add_epi16(a, b); }
  static I Sub16(I a, I b) { return _mm_sub_epi16(a, b); }
  static I MulLo16(I a, I b) { return _mm_mullo_epi16(a, b); }
  static I MulHi16(I a, I b) { return _mm_mulhi_epi16(a, b); }
  static I Add32(I a, I b) { return _mm_add_epi32(a, b); }
  static I Madd16(I a, I b) { return _mm_madd_epi16(a, b); }
  template <int kBits>
  static I ShiftLeft16(I a) {
    return _mm_slli_epi16(a, kBits);
  }
  template <int kBits>
  static I ShiftRight16(I a) {
    return _mm_srli_epi16(a, kBits);
  }
  template <int kBits>
  static I ShiftLeft32(I a) {
    return _mm_slli_epi32(a, kBits);
  }
  template <int kBits>
  static I ShiftRight32(I a) {
    return _mm_srli_epi32(a, kBits);
  }
  static I Pack32(I a, I b) { return _mm_packs_epi32(a, b); }
  static I PackU16(I a, I b) { return _mm_packus_epi16(a, b); }
  static I Lo8(I a, I b) { return _mm_unpacklo_epi8(a, b); }
  static I Hi8(I a, I b) { return _mm_unpackhi_epi8(a, b); }
  static I Lo16(I a, I b) { return _mm_unpacklo_epi16(a, b); }
  static I Lo32(I a, I b) { return _mm_unpacklo_epi32(a, b); }
  static I Hi32(I a, I b) { return _mm_unpackhi_epi32(a, b); }
  static I Lo64(I a, I b) { return _mm_unpacklo_epi64(a, b); }
  static I Hi64(I a, I b) { return _mm_unpackhi_epi64(a, b); }
  // Each pixel's alpha word in all four of its 16-bit lanes.
  static I AlphaWords(I a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
  static I Equal32(I a, I b) { return _mm_cmpeq_epi32(a, b); }
  static I Greater32(I a, I b) { return _mm_cmpgt_epi32(a, b); }
  static bool AllZero(I a) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF; }
  static I Gather(const std::uint32_t* base, I at) {
    alignas(16) int i[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i), at);
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(base[i[0]])),
                                                 _mm_cvtsi32_si128(static_cast<int>(base[i[1]]))),
                              _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(base[i[2]])),
                                                 _mm_cvtsi32_si128(static_cast<int>(base[i[3]]))));
  }
  // The texels at `at` (top), column x and row y, and the ones below them; `size`, the image's
  // texels, is for lanes that load whole runs of them.
  static void GatherDown(const std::uint32_t* base, I, I, I at, int width, int, I& top, I& bottom) {
    top = Gather(base, at);
    bottom = Gather(base + width, at);
  }
  // The texels at `at` and the one right of it (a, b), and the two below them (c, d).
  static void GatherSquare(const std::uint32_t* base, I, I, I at, int width, int, I& a, I& b, I& c, I& d) {
    alignas(16) int i[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i), at);
    auto pair = [&](int k, int row) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + i[k] + row)); };
    // Each pixel's two texels loaded whole, then split into the left and the right ones.
    const __m128 top01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0, 0), pair(1, 0)));
    const __m128 top23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2, 0), pair(3, 0)));
    const __m128 bottom01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0, width), pair(1, width)));
    const __m128 bottom23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2, width), pair(3, width)));
    a = _mm_castps_si128(_mm_shuffle_ps(top01, top23, _MM_SHUFFLE(2, 0, 2, 0)));
    b = _mm_castps_si128(_mm_shuffle_ps(top01, top23, _MM_SHUFFLE(3, 1, 3, 1)));
    c = _mm_castps_si128(_mm_shuffle_ps(bottom01, bottom23, _MM_SHUFFLE(2, 0, 2, 0)));
    d = _mm_castps_si128(_mm_shuffle_ps(bottom01, bottom23, _MM_SHUFFLE(3, 1, 3, 1)));
  }
};
#endif

#if defined(__AVX2__)
struct L256 {
  using I = __m256i;
  using F = __m256;
  static constexpr int kN = 8;
  static I Zero() { return _mm256_setzero_si256(); }
  static F ZeroF() { return _mm256_setzero_ps(); }
  static I Set32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static I Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static F SetF(float v) { return _mm256_set1_ps(v); }
  static I Halves(__m128i v) { return _mm256_broadcastsi128_si256(v); }
  static F IotaF() { return _mm256_set_ps(7.f, 6.f, 5.f, 4.f, 3.f, 2.f, 1.f, 0.f); }
  static I Iota() { return _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0); }
  static I Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(std::uint32_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static F Add(F a, F b) { return _mm256_add_ps(a, b); }
  static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
  static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
  static F Min(F a, F b) { return _mm256_min_ps(a, b); }
  static F Max(F a, F b) { return _mm256_max_ps(a, b); }
  static F GreaterF(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static F Select(F m, F a, F b) { return _mm256_blendv_ps(a, b, m); }
  static I Truncate(F a) { return _mm256_cvttps_epi32(a); }
  static F ToFloat(I a) { return _mm256_cvtepi32_ps(a); }
  static I Or(I a, I b) { return _mm256_or_si256(a, b); }
  static I And(I a, I b) { return _mm256_and_si256(a, b); }
  static I AndNot(I a, I b) { return _mm256_andnot_si256(a, b); }
  static I Add8(I a, I b) { return _mm256_add_epi8(a, b); }
  static I AddSat8(I a, I b) { return _mm256_adds_epu8(a, b); }
  static I Add16(I a, I b) { return _mm256_add_epi16(a, b); }
  static I Sub16(I a, I b) { return _mm256_sub_epi16(a, b); }
  static I MulLo16(I a, I b) { return _mm256_mullo_epi16(a, b); }
  static I MulHi16(I a, I b) { return _mm256_mulhi_epi16(a, b); }
  static I Add32(I a, I b) { return _mm256_add_epi32(a, b); }
  static I Madd16(I a, I b) { return _mm256_madd_epi16(a, b); }
  template <int kBits>
  static I ShiftLeft16(I a) {
    return _mm256_slli_epi16(a, kBits);
  }
  template <int kBits>
  static I ShiftRight16(I a) {
    return _mm256_srli_epi16(a, kBits);
  }
  template <int kBits>
  static I ShiftLeft32(I a) {
    return _mm256_slli_epi32(a, kBits);
  }
  template <int kBits>
  static I ShiftRight32(I a) {
    return _mm256_srli_epi32(a, kBits);
  }
  static I Pack32(I a, I b) { return _mm256_packs_epi32(a, b); }
  static I PackU16(I a, I b) { return _mm256_packus_epi16(a, b); }
  static I Lo8(I a, I b) { return _mm256_unpacklo_epi8(a, b); }
  static I Hi8(I a, I b) { return _mm256_unpackhi_epi8(a, b); }
  static I Lo16(I a, I b) { return _mm256_unpacklo_epi16(a, b); }
  static I Lo32(I a, I b) { return _mm256_unpacklo_epi32(a, b); }
  static I Hi32(I a, I b) { return _mm256_unpackhi_epi32(a, b); }
  static I Lo64(I a, I b) { return _mm256_unpacklo_epi64(a, b); }
  static I Hi64(I a, I b) { return _mm256_unpackhi_epi64(a, b); }
  static I AlphaWords(I a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
  static I Equal32(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
  static I Greater32(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
  static bool AllZero(I a) { return _mm256_testz_si256(a, a) != 0; }
  static I Gather(const std::uint32_t* base, I at) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), at, 4);
  }
  // A texture drawn near its size, not turned far, samples runs of at most 16 texels of one
  // row or two along eight pixels: two loads and a shuffle a run, where a gather costs a load a
  // texel. Finds the run's start (`first`, the texel of the first pixel), each pixel's column
  // in it (at most `widest`) and whether it lies on the row below (`lower`, all ones); false
  // where the samples stray further, or the runs (each pixel's row and the one below it, and one
  // more where the samples cross a row) would leave the image.
  static bool InRuns(I x, I y, I at, int width, int size, int widest, int& first, I& column, I& lower, bool& crossing) {
    first = _mm256_cvtsi256_si32(at);
    column = _mm256_sub_epi32(x, _mm256_set1_epi32(_mm256_cvtsi256_si32(x)));
    const I down = _mm256_sub_epi32(y, _mm256_set1_epi32(_mm256_cvtsi256_si32(y)));
    if (first < 0 || !_mm256_testz_si256(down, _mm256_set1_epi32(~1)) ||
        !_mm256_testz_si256(_mm256_cmpgt_epi32(column, _mm256_set1_epi32(widest)), _mm256_set1_epi32(-1)) ||
        !_mm256_testz_si256(column, _mm256_set1_epi32(~15)))
      return false;
    crossing = !_mm256_testz_si256(down, down);
    lower = _mm256_cmpeq_epi32(down, _mm256_set1_epi32(1));
    return first + (crossing ? 2 : 1) * width + 16 <= size;
  }
  // The run's texels at `column` (within 0 .. 15) from `p`.
  static I FromRun(const std::uint32_t* p, I column) {
    const I high = _mm256_cmpgt_epi32(column, _mm256_set1_epi32(7));
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(Load(p), column),
                              _mm256_permutevar8x32_epi32(Load(p + 8), column), high);
  }
  // Each pixel's texel at `column` of its row of the runs from `p` (`lower` on the next one).
  static I FromRuns(const std::uint32_t* p, int width, I column, I lower, bool crossing) {
    if (!crossing) return FromRun(p, column);
    return _mm256_blendv_epi8(FromRun(p, column), FromRun(p + width, column), lower);
  }
  static void GatherDown(const std::uint32_t* base, I x, I y, I at, int width, int size, I& top, I& bottom) {
    int first;
    I column, lower;
    bool crossing;
    if (InRuns(x, y, at, width, size, 15, first, column, lower, crossing)) {
      top = FromRuns(base + first, width, column, lower, crossing);
      bottom = FromRuns(base + first + width, width, column, lower, crossing);
      return;
    }
    top = Gather(base, at);
    bottom = Gather(base + width, at);
  }
  static void GatherSquare(const std::uint32_t* base, I x, I y, I at, int width, int size, I& a, I& b, I& c, I& d) {
    const I one = _mm256_set1_epi32(1);
    int first;
    I column, lower;
    bool crossing;
    // The texel right of each must be in the run too.
    if (InRuns(x, y, at, width, size, 14, first, column, lower, crossing)) {
      const I right = _mm256_add_epi32(column, one);
      a = FromRuns(base + first, width, column, lower, crossing);
      b = FromRuns(base + first, width, right, lower, crossing);
      c = FromRuns(base + first + width, width, column, lower, crossing);
      d = FromRuns(base + first + width, width, right, lower, crossing);
      return;
    }
    const I down = _mm256_set1_epi32(width);
    a = Gather(base, at);
    b = Gather(base, _mm256_add_epi32(at, one));
    c = Gather(base, _mm256_add_epi32(at, down));
    d = Gather(base, _mm256_add_epi32(at, _mm256_add_epi32(down, one)));
  }
};
#endif

}  // namespace
}  // namespace soft::kernels
