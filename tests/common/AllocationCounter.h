// Counting replacement of global operator new, for the programs that prove a path allocates
// nothing. Include in exactly one .cpp of a test or bench program, never in the app.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace rx::testing {

inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long> allocationCount{0};

// Counts the allocations, on any thread, made while it lives. Regions do not nest.
class AllocationRegion {
 public:
  AllocationRegion() {
    allocationCount = 0;
    countingAllocations = true;
  }
  ~AllocationRegion() { countingAllocations = false; }
  AllocationRegion(const AllocationRegion&) = delete;
  AllocationRegion& operator=(const AllocationRegion&) = delete;
  long Count() const { return allocationCount.load(); }
};

}  // namespace rx::testing

void* operator new(std::size_t size) {
  if (rx::testing::countingAllocations.load(std::memory_order_relaxed))
    rx::testing::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The compiler cannot see that these frees pair with the mallocs above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
#pragma GCC diagnostic pop
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
