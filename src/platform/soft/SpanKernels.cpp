/*
 * Holds the four-pixel loop table, built at compile time, and tells callers whether the
 * eight-pixel one may be used.
 */
#include "platform/soft/SpanKernels.h"

#if defined(__SSE2__)
#include "platform/soft/SpanLoops.h"
#endif

namespace soft::kernels {

#if defined(__SSE2__)
namespace {
constexpr Kernels kNarrow = MakeKernels<L128>();
}  // namespace
const Kernels* Narrow() { return &kNarrow; }
#else
const Kernels* Narrow() { return nullptr; }
#endif

bool HasWideLanes() {
#if defined(LIGHTER_WIDE_LANES)
  // The CPU is asked first, so WideTable() is called only where AVX2 exists; a null table also
  // gives false.
  static const bool has = __builtin_cpu_supports("avx2") && WideTable();
  return has;
#else
  return false;
#endif
}

}  // namespace soft::kernels
