// The primary network's worker thread: jobs run when they fall due, in order, however the
// queue changes while the worker sleeps towards its next one.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/adsdk/AdWorker.h"

namespace adsdk {
namespace {

using namespace std::chrono_literals;

TEST(PrimaryWorker, JobsQueuedWhileItSleepsTowardsALaterOneRunInDueOrder) {
  AdWorker worker;
  std::mutex mutex;
  std::condition_variable done;
  std::vector<int> ran;
  auto record = [&](int n) {
    return [&, n] {
      std::lock_guard lock(mutex);
      ran.push_back(n);
      done.notify_all();
    };
  };
  const auto start = AdWorker::Clock::now();
  worker.At(start + 150ms, 1, record(1000));
  std::this_thread::sleep_for(20ms);  // the worker is asleep until the job above
  // Enough jobs to move the queue in memory while it sleeps; each due before the first.
  constexpr int kJobs = 64;
  for (int i = 0; i < kJobs; ++i) worker.At(start + 60ms + std::chrono::milliseconds(i), 1, record(i));

  std::unique_lock lock(mutex);
  ASSERT_TRUE(done.wait_for(lock, 5s, [&] { return ran.size() == kJobs + 1; }));
  for (int i = 0; i < kJobs; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(ran.back(), 1000);
}

}  // namespace
}  // namespace adsdk
