// The worker's loop: batches first, then timed jobs in the order they fall due.
#include "platform/adsdk/AdWorker.h"

#include <algorithm>

#include "platform/engine/core/Log.h"

namespace adsdk {
namespace {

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
  thread_ = std::thread([this] { Run(); });
  threadId_ = thread_.get_id();
}

void AdWorker::At(Clock::time_point due, std::uint64_t owner, Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    StartLocked();
    timed_.push_back({due, nextOrder_++, owner, std::move(job)});
  }
  wake_.notify_one();
}

void AdWorker::RunAndWait(std::vector<Job> jobs) {
  if (jobs.empty()) return;
  std::unique_lock lock(mutex_);
  if (stopping_) return;
  StartLocked();
  for (Job& j : jobs) batch_.push_back(std::move(j));
  const std::uint64_t mine = ++batchesHanded_;
  wake_.notify_one();
  batchDone_.wait(lock, [&] { return batchesRun_ >= mine || stopping_; });
}

void AdWorker::Cancel(std::uint64_t owner) {
  std::vector<Timed> dropped;  // freed outside the lock: a job's captures may take locks of their own
  {
    std::lock_guard lock(mutex_);
    auto it = std::stable_partition(timed_.begin(), timed_.end(), [&](const Timed& t) { return t.owner != owner; });
    std::move(it, timed_.end(), std::back_inserter(dropped));
    timed_.erase(it, timed_.end());
  }
}

void AdWorker::Stop() {
  std::vector<Timed> timed;
  std::vector<Job> batch;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
    timed.swap(timed_);
    batch.swap(batch_);
  }
  wake_.notify_all();
  batchDone_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::optional<AdWorker::Clock::time_point> AdWorker::NextDue() const {
  std::lock_guard lock(mutex_);
  if (running_ > 0 || !batch_.empty()) return Clock::now();
  std::optional<Clock::time_point> next;
  for (const Timed& t : timed_)
    if (!next || t.due < *next) next = t.due;
  return next;
}

std::size_t AdWorker::Queued() const {
  std::lock_guard lock(mutex_);
  return timed_.size() + batch_.size() + static_cast<std::size_t>(running_);
}

std::thread::id AdWorker::ThreadId() const {
  std::lock_guard lock(mutex_);
  return threadId_;
}

void AdWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!batch_.empty()) {
      std::vector<Job> jobs;
      jobs.swap(batch_);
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
    auto first = std::min_element(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (first->due > Clock::now()) {
      // A copy: the wait reads its deadline again after waking, when a post may have moved the list.
      const Clock::time_point due = first->due;
      wake_.wait_until(lock, due);
      continue;
    }
    Job job = std::move(first->job);
    timed_.erase(first);
    ++running_;
    lock.unlock();
    RunGuarded(job);
    job = nullptr;
    lock.lock();
    --running_;
  }
}

}  // namespace adsdk
