// Steady-path notifications allocate nothing: this file replaces global new for the test
// binary, counting only inside a marked region.
#include <gtest/gtest.h>

#include <vector>

#include "common/AllocationCounter.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/MessageBroker.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Timers.h"

namespace {

// Each test does its setup first and only then opens a block with an AllocationRegion around a
// hundred repeats of the steady path. The count is copied to an outer variable before the block
// closes, so the EXPECT lines, which may allocate themselves, run outside the region. A second
// check on the sum, the hits or the ticks shows that handlers really ran, so a zero count can't
// come from doing nothing.
TEST(Allocation, SettingAPropertyWithSubscribersAllocatesNothing) {
  rx::ReactiveProperty<float> f(0);
  rx::ReactiveProperty<engine::Vec3> v(engine::Vec3{});
  float sum = 0;
  std::vector<rx::Subscription> subs;
  for (int i = 0; i < 10; ++i) subs.push_back(f.Subscribe([&](float x) { sum += x; }));
  subs.push_back(v.Skip(1).Where([](const engine::Vec3& a) { return a.x > 0; }).Subscribe([&](const engine::Vec3& a) {
    sum += a.y;
  }));
  long count = 0;
  {
    rx::testing::AllocationRegion region;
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
    rx::testing::AllocationRegion region;
    for (int i = 0; i < 100; ++i) broker.Publish(Msg{i});
    count = region.Count();
  }
  EXPECT_EQ(count, 0);
  // 10 receivers times 100 messages.
  EXPECT_EQ(heard, 1000);
}

// A frame with timers and a per-frame stream running allocates nothing either.
TEST(Allocation, SteadyFramesWithTimersRunningAllocateNothing) {
  engine::World world;
  int ticks = 0;
  auto every = rx::EveryUpdate(world).Subscribe([&](const rx::Unit&) { ++ticks; });
  auto interval = rx::Interval(world, 0.05).Subscribe([&](const rx::Unit&) { ++ticks; });
  // Step once before counting, so that whatever the first frame sets up falls outside the region.
  world.Step(0.016f);
  long count = 0;
  {
    rx::testing::AllocationRegion region;
    for (int i = 0; i < 100; ++i) world.Step(0.016f);
    count = region.Count();
  }
  EXPECT_EQ(count, 0);
  // With the step above, 101 frames of 0.016 s cover about 1.6 s, room for some 32 ticks of the
  // 0.05 s interval besides the per-frame ones.
  EXPECT_GT(ticks, 100);
}

}  // namespace
