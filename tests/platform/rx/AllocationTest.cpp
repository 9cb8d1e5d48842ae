// Steady-path notifications allocate nothing: global new is replaced for this test binary and
// counts only inside a marked region.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/rx/MessageBroker.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Timers.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

// Counts the allocations made while it lives.
class CountAllocations {
 public:
  CountAllocations() {
    gAllocations = 0;
    gCounting = true;
  }
  ~CountAllocations() { gCounting = false; }
  long Count() const { return gAllocations.load(); }
};
}  // namespace

void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(Allocation, SettingAPropertyWithSubscribersAllocatesNothing) {
  rx::ReactiveProperty<float> f(0);
  rx::ReactiveProperty<engine::Vec3> v(engine::Vec3{});
  float sum = 0;
  std::vector<rx::Subscription> subs;
  for (int i = 0; i < 10; ++i) subs.push_back(f.Subscribe([&](float x) { sum += x; }));
  subs.push_back(v.Skip(1).Where([](const engine::Vec3& a) { return a.x > 0; }).Subscribe([&](const engine::Vec3& a) { sum += a.y; }));
  long count = 0;
  {
    CountAllocations region;
    for (int i = 1; i <= 100; ++i) {
      f.SetValue(static_cast<float>(i));
      v.SetValue({1, static_cast<float>(i), 0});
    }
    count = region.Count();
  }
  EXPECT_EQ(count, 0);
  EXPECT_GT(sum, 0);
}

TEST(Allocation, PublishingOnTheBrokerToExistingReceiversAllocatesNothing) {
  struct Msg {
    int id;
  };
  engine::World world;
  auto& broker = world.Service<rx::MessageBroker>();
  int heard = 0;
  std::vector<rx::Subscription> subs;
  for (int i = 0; i < 10; ++i) subs.push_back(broker.Receive<Msg>().Subscribe([&](const Msg&) { ++heard; }));
  long count = 0;
  {
    CountAllocations region;
    for (int i = 0; i < 100; ++i) broker.Publish(Msg{i});
    count = region.Count();
  }
  EXPECT_EQ(count, 0);
  EXPECT_EQ(heard, 1000);
}

// A frame with timers and a per-frame stream running allocates nothing either.
TEST(Allocation, SteadyFramesWithTimersRunningAllocateNothing) {
  engine::World world;
  int ticks = 0;
  auto every = rx::EveryUpdate(world).Subscribe([&](const rx::Unit&) { ++ticks; });
  auto interval = rx::Interval(world, 0.05).Subscribe([&](const rx::Unit&) { ++ticks; });
  world.Step(0.016f);
  long count = 0;
  {
    CountAllocations region;
    for (int i = 0; i < 100; ++i) world.Step(0.016f);
    count = region.Count();
  }
  EXPECT_EQ(count, 0);
  EXPECT_GT(ticks, 100);
}

}  // namespace
