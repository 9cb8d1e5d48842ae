// Size-class pools behind Component's operator new: 64 KiB slabs cut into equal blocks with
// a free list per class. Blocks are reused, never returned to the system.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/engine/scene/Component.h"

namespace engine {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kSlab = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::mutex mutex;
  FreeBlock* free[kClasses] = {};
  std::vector<std::unique_ptr<std::byte[]>> slabs;

  void* Take(std::size_t cls) {
    std::lock_guard lock(mutex);
    if (!free[cls]) Refill(cls);
    FreeBlock* b = free[cls];
    free[cls] = b->next;
    return b;
  }
  void Give(void* p, std::size_t cls) {
    std::lock_guard lock(mutex);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free[cls];
    free[cls] = b;
  }
  void Refill(std::size_t cls) {
    const std::size_t block = (cls + 1) * kGranule;
    slabs.push_back(std::make_unique<std::byte[]>(kSlab));
    std::byte* base = slabs.back().get();
    // Chain in address order so consecutive allocations are consecutive in memory.
    const std::size_t n = kSlab / block;
    for (std::size_t i = n; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(base + i * block);
      b->next = free[cls];
      free[cls] = b;
    }
  }
};

Pools& ThePools() {
  static Pools* pools = new Pools;  // never destroyed: components may outlive static teardown
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Component::operator new(std::size_t size) {
  if (size == 0 || size > kMaxPooled) return ::operator new(size);
  return ThePools().Take(ClassOf(size));
}

void Component::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kMaxPooled) {
    ::operator delete(p);
    return;
  }
  ThePools().Give(p, ClassOf(size));
}

}  // namespace engine
