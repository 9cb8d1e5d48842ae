// The worker's loop: batches first, then timed jobs in the order they fall due.
#include "platform/adsdk/AdWorker.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>
#endif

#include "platform/engine/core/Log.h"

namespace adsdk {
namespace {

// Runs jobs away from their caller on a worker thread, or on a browser timer in Emscripten builds,
// where batches run within the call. At queues a job for a time under an owner, Cancel drops that
// owner's queued jobs, and RunAndWait blocks until its batch has run. The queues and counters are
// guarded by mutex_, which callers of the Locked methods must hold. Jobs run with it released, so
// they may queue or cancel others. An exception from a job is logged here; escaping the thread, it
// would end the program.
void RunGuarded(const AdWorker::Job& job) {
  try {
    job();
  } catch (...) {
    engine::Log::Thrown("primary ads: an event handler threw on the network's thread");
  }
}

}  // namespace

void AdWorker::StartLocked() {
  if (started_ || stopping_) return;
  started_ = true;
#ifdef __EMSCRIPTEN__
  threadId_ = std::this_thread::get_id();
#else
  // The new thread blocks on mutex_, which the caller holds, so threadId_ is set before any job
  // runs.
  thread_ = std::thread([this] { Run(); });
  threadId_ = thread_.get_id();
#endif
}

void AdWorker::At(Clock::time_point due, std::uint64_t owner, Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    StartLocked();
    timed_.push_back({due, nextOrder_++, owner, std::move(job)});
#ifdef __EMSCRIPTEN__
    ArmTimerLocked();
#endif
  }
  // The worker may be sleeping until a later job's time; waking it makes it pick the earliest
  // again.
  wake_.notify_one();
}

void AdWorker::RunAndWait(std::vector<Job> jobs) {
  if (jobs.empty()) return;
#ifdef __EMSCRIPTEN__
  // The caller would wait for them anyway: with one thread they run here.
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    StartLocked();
    ++running_;
  }
  for (const Job& job : jobs) RunGuarded(job);
  jobs.clear();
  std::lock_guard lock(mutex_);
  --running_;
#else
  std::unique_lock lock(mutex_);
  if (stopping_) return;
  StartLocked();
  for (Job& j : jobs) batch_.push_back(std::move(j));
  // A ticket for this batch. If callers holding 4 and 5 are both queued when the worker swaps the
  // list, it runs both, sets batchesRun_ to 5, and both waits end.
  const std::uint64_t mine = ++batchesHanded_;
  wake_.notify_one();
  // Stopping ends the wait too, possibly with the jobs not run. A job must not call this on the
  // threaded build, since the worker would wait for itself.
  batchDone_.wait(lock, [&] { return batchesRun_ >= mine || stopping_; });
#endif
}

void AdWorker::Cancel(std::uint64_t owner) {
  std::vector<Timed> dropped;  // freed outside the lock: a job's captures may take locks of their own
  {
    std::lock_guard lock(mutex_);
    // Keeps the order of the jobs that stay. A job already running has left the list, so it is
    // neither stopped nor waited for.
    auto it = std::stable_partition(timed_.begin(), timed_.end(), [&](const Timed& t) { return t.owner != owner; });
    std::move(it, timed_.end(), std::back_inserter(dropped));
    timed_.erase(it, timed_.end());
  }
}

void AdWorker::Stop() {
  // The dropped jobs are swapped into these locals and freed on return, after the lock is released
  // and the thread joined.
  std::vector<Timed> timed;
  std::vector<Job> batch;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
    timed.swap(timed_);
    batch.swap(batch_);
#ifdef __EMSCRIPTEN__
    if (timer_ != 0) emscripten_clear_timeout(timer_);
    timer_ = 0;
#endif
  }
  wake_.notify_all();
  batchDone_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::optional<AdWorker::Clock::time_point> AdWorker::NextDue() const {
  std::lock_guard lock(mutex_);
  // Work running or handed over counts as due now.
  if (running_ > 0 || !batch_.empty()) return Clock::now();
  std::optional<Clock::time_point> next;
  for (const Timed& t : timed_)
    if (!next || t.due < *next) next = t.due;
  return next;
}

std::size_t AdWorker::Queued() const {
  std::lock_guard lock(mutex_);
  // A batch of three counts as 3 while queued but as 1 while it runs.
  return timed_.size() + batch_.size() + static_cast<std::size_t>(running_);
}

std::thread::id AdWorker::ThreadId() const {
  std::lock_guard lock(mutex_);
  return threadId_;
}

#ifdef __EMSCRIPTEN__
void AdWorker::OnTimer(void* worker) { static_cast<AdWorker*>(worker)->RunDue(); }

// Keeps a single timer, set for the earliest job; a job already overdue gets a delay of 0.
void AdWorker::ArmTimerLocked() {
  if (timer_ != 0) emscripten_clear_timeout(timer_);
  timer_ = 0;
  if (stopping_ || timed_.empty()) return;
  Clock::time_point first = timed_.front().due;
  for (const Timed& t : timed_) first = std::min(first, t.due);
  const double ms = std::max(0.0, std::chrono::duration<double, std::milli>(first - Clock::now()).count());
  timer_ = emscripten_set_timeout(&AdWorker::OnTimer, ms, this);
}

void AdWorker::RunDue() {
  std::unique_lock lock(mutex_);
  timer_ = 0;
  // One at a time and unlocked, as the thread does: a job may queue or cancel others.
  while (!stopping_ && !timed_.empty()) {
    const auto first = EarliestLocked();
    if (first->due > Clock::now()) break;
    RunTimedLocked(lock, first);
  }
  ArmTimerLocked();
}
#endif

void AdWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!batch_.empty()) {
      std::vector<Job> jobs;
      jobs.swap(batch_);
      // Read together with the swap: a batch handed over while these jobs run must not be counted
      // as done.
      const std::uint64_t handed = batchesHanded_;
      ++running_;
      lock.unlock();
      for (const Job& job : jobs) RunGuarded(job);
      jobs.clear();
      lock.lock();
      --running_;
      batchesRun_ = handed;
      batchDone_.notify_all();
      continue;
    }
    if (timed_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto first = EarliestLocked();
    if (first->due > Clock::now()) {
      // A copy: the wait reads its deadline again after waking, when a post may have moved the list.
      const Clock::time_point due = first->due;
      wake_.wait_until(lock, due);
      continue;
    }
    RunTimedLocked(lock, first);
  }
}

std::vector<AdWorker::Timed>::iterator AdWorker::EarliestLocked() {
  return std::min_element(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) {
    // The list is unsorted. Jobs due at the same instant run in the order they were queued.
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
}

void AdWorker::RunTimedLocked(std::unique_lock<std::mutex>& lock, std::vector<Timed>::iterator first) {
  // Moved out and erased before unlocking, because a job queued meanwhile may reallocate the list
  // and invalidate first.
  Job job = std::move(first->job);
  timed_.erase(first);
  ++running_;
  lock.unlock();
  RunGuarded(job);
  // Frees the job's captures while the lock is still released, as they may take locks of their
  // own.
  job = nullptr;
  lock.lock();
  --running_;
}

}  // namespace adsdk
