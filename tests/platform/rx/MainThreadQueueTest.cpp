// The main-thread queue and delivery through it, with producers on other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/MainThreadQueue.h"
#include "platform/rx/Subject.h"

namespace {

// Work and stream values raised on producer threads must reach their handlers inside world.Step,
// on the thread that steps the world. The handlers write plain ints, bools and vectors without a
// lock, which holds only because they run on that one thread, where the tests also read the
// results. The two tests with many producers share these counts, 2000 items in all, and step the
// world while the producers may still be posting. The smaller ones join their producer first, so
// the outcome of the next step is fixed.
constexpr int kThreads = 4;
constexpr int kPerThread = 500;

TEST(MainThreadQueue, WorkPostedFromManyThreadsRunsOnTheMainThreadInTheFrameLoop) {
  engine::World world;
  auto& queue = world.Service<rx::MainThreadQueue>();
  const auto mainThread = std::this_thread::get_id();
  int ran = 0;  // touched only on the main thread
  bool allOnMain = true;
  // Starts at -1 so that a thread's first item, i = 0, passes the check against i - 1. Order is
  // checked per thread only, as the interleaving between threads is not fixed.
  std::vector<int> lastSeen(kThreads, -1);
  bool inOrderPerThread = true;
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        queue.Post([&, t, i] {
          allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
          inOrderPerThread = inOrderPerThread && lastSeen[t] == i - 1;
          lastSeen[t] = i;
          ++ran;
        });
    });
  while (ran < kThreads * kPerThread && world.GetClock().frameCount < 100000) world.Step(0.016f);
  // The loop above gives up at frame 100000, so a lost item fails the count below instead of
  // hanging the test. The producers use locals by reference and must be joined before those go
  // away.
  for (auto& p : producers) p.join();
  // One more frame after the join would show an item that runs a second time.
  world.Step(0.016f);
  EXPECT_EQ(ran, kThreads * kPerThread);
  EXPECT_TRUE(allOnMain);
  EXPECT_TRUE(inOrderPerThread);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingRunsInTheNextFrame) {
  engine::World world;
  auto& queue = world.Service<rx::MainThreadQueue>();
  std::vector<long> frames;
  queue.Post([&] {
    frames.push_back(world.GetClock().frameCount);
    // Posted while frame 1 drains, this waits for frame 2, so work that posts itself again can't
    // keep a single Step from returning.
    queue.Post([&] { frames.push_back(world.GetClock().frameCount); });
  });
  world.Step(0.016f);
  world.Step(0.016f);
  EXPECT_EQ(frames, (std::vector<long>{1, 2}));
}

TEST(MainThreadQueue, PostsFromAnotherThreadWakeTheHostOnceUntilTheQueueIsDrained) {
  engine::World world;
  auto& queue = world.Service<rx::MainThreadQueue>();
  // Atomic, because a post made on another thread can call the waker there.
  std::atomic<int> wakes{0};
  world.SetWaker([&] { ++wakes; });
  auto postFromAnotherThread = [&](int count) {
    std::thread([&] {
      for (int i = 0; i < count; ++i) queue.Post([] {});
    }).join();
  };
  postFromAnotherThread(50);
  EXPECT_EQ(wakes, 1);
  world.Step(0.016f);
  EXPECT_EQ(queue.Pending(), 0u);
  postFromAnotherThread(1);
  EXPECT_EQ(wakes, 2) << "a post after the drain must wake the host again";
  // An empty function takes the waker away. The step after it drains the queue, so the last post
  // would count as a fresh wake if the waker were still in place.
  world.SetWaker({});
  world.Step(0.016f);
  postFromAnotherThread(1);
  EXPECT_EQ(wakes, 2) << "no host listens any more";
}

TEST(MainThreadQueue, ThrowingWorkIsLoggedAndTheRestStillRuns) {
  engine::LogCapture capture;
  engine::World world;
  auto& queue = world.Service<rx::MainThreadQueue>();
  bool ran = false;
  // The throwing work goes first, so the second item shows that the drain carries on past it.
  queue.Post([] { throw std::runtime_error("bad"); });
  queue.Post([&] { ran = true; });
  world.Step(0.016f);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "rx: main-thread work threw: bad"));
}

// Each producer thread raises its own stream, as an SDK raises its callbacks on its threads.
TEST(ObserveOnMainThread, ValuesFromOtherThreadsArriveOnTheMainThreadInTheFrameLoop) {
  engine::World world;
  const auto mainThread = std::this_thread::get_id();
  // One subject for each producer, so no subject gets OnNext from two threads at once.
  std::vector<rx::Subject<int>> sources(kThreads);
  int heard = 0;
  long sum = 0;
  bool allOnMain = true;
  std::vector<rx::Subscription> subs;
  for (auto& source : sources)
    subs.push_back(source.ObserveOnMainThread(world).Subscribe([&](int v) {
      allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
      ++heard;
      sum += v;
    }));
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&sources, t] {
      for (int i = 1; i <= kPerThread; ++i) sources[t].OnNext(i);
    });
  // Holds even if the producers are already sending, since this thread has not stepped the world
  // yet.
  EXPECT_EQ(heard, 0);  // nothing arrives outside the frame loop
  while (heard < kThreads * kPerThread && world.GetClock().frameCount < 100000) world.Step(0.016f);
  for (auto& p : producers) p.join();
  EXPECT_EQ(heard, kThreads * kPerThread);
  // Each thread sends 1 to 500, which adds up to 125250, so four give 501000. The sum catches a
  // value lost while another came twice, which the count alone would miss.
  EXPECT_EQ(sum, static_cast<long>(kThreads) * kPerThread * (kPerThread + 1) / 2);
  EXPECT_TRUE(allOnMain);
}

TEST(ObserveOnMainThread, ValuesStillQueuedWhenTheSubscriptionEndsAreDropped) {
  engine::World world;
  rx::Subject<int> source;
  int heard = 0;
  auto sub = source.ObserveOnMainThread(world).Subscribe([&](int) { ++heard; });
  std::thread producer([&] { source.OnNext(1); });
  producer.join();
  // The join means the value was sent before this, so Dispose has to stop a delivery already on
  // its way.
  sub.Dispose();
  world.Step(0.016f);
  EXPECT_EQ(heard, 0);
}

}  // namespace
