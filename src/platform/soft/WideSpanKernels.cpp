// Built with 256-bit integer lanes where the compiler targets x86-64 (see CMakeLists.txt); run
// only on a CPU that has them.
#include "platform/soft/SpanKernels.h"

#if defined(__AVX2__)
#include "platform/soft/SpanLoops.h"
#endif

namespace soft::kernels {

#if defined(__AVX2__)
namespace {
constexpr Kernels kWide = MakeKernels<L256>();
}  // namespace
const Kernels* WideTable() { return &kWide; }
#else
const Kernels* WideTable() { return nullptr; }
#endif

}  // namespace soft::kernels
