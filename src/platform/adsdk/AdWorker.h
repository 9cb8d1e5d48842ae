// The primary ad network's own thread, on which every one of its events is raised. Jobs run
// either when they fall due on the steady clock (a real-time run), or as a batch handed over
// by the main thread, which waits until the batch has run (a deterministic run: the events
// still come off the main thread, but in a frame fixed by the frame count). A job that throws
// is logged. Started on the first job; stopped and joined by Stop or the destructor, which
// drop what is still queued. Thread-safe throughout. In a browser, which gives the page one
// thread, the worker is a browser timer instead: timed jobs run from it, between frames, and a
// batch runs at once on the caller's thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace adsdk {

class AdWorker {
 public:
  using Clock = std::chrono::steady_clock;
  using Job = std::function<void()>;

  AdWorker() = default;
  ~AdWorker() { Stop(); }
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  // Runs `job` on the worker at `due`, after the jobs due before it (and those queued earlier
  // for the same moment). `owner` names it for Cancel.
  void At(Clock::time_point due, std::uint64_t owner, Job job);
  // Runs `jobs` on the worker, in order, and returns once they have all run.
  void RunAndWait(std::vector<Job> jobs);
  // Drops the queued jobs of `owner`; one already running finishes.
  void Cancel(std::uint64_t owner);
  // Ends the thread once the job it runs (if any) has finished; queued jobs are dropped.
  void Stop();

  // When the next job falls due: now while one runs; none when nothing is queued.
  std::optional<Clock::time_point> NextDue() const;
  std::size_t Queued() const;
  // The worker's thread, once started.
  std::thread::id ThreadId() const;

 private:
  struct Timed {
    Clock::time_point due;
    std::uint64_t order;
    std::uint64_t owner;
    Job job;
  };
  void StartLocked();
  void Run();
  // The earliest timed job (ties in the order they were queued); timed_ must not be empty.
  std::vector<Timed>::iterator EarliestLocked();
  // Takes that job out and runs it with the lock let go: a job may queue or cancel others.
  void RunTimedLocked(std::unique_lock<std::mutex>& lock, std::vector<Timed>::iterator job);
#ifdef __EMSCRIPTEN__
  static void OnTimer(void* worker);
  // Runs the jobs due now, then sets the timer for the next one.
  void RunDue();
  void ArmTimerLocked();
  long timer_ = 0;  // the browser timer's id; 0 when none is set
#endif

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable batchDone_;
  std::vector<Timed> timed_;
  std::vector<Job> batch_;
  std::uint64_t batchesHanded_ = 0;
  std::uint64_t batchesRun_ = 0;
  std::uint64_t nextOrder_ = 0;
  int running_ = 0;
  bool stopping_ = false;
  bool started_ = false;
  std::thread::id threadId_;
  std::thread thread_;
};

}  // namespace adsdk
