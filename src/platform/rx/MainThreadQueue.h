// MainThreadQueue: work handed to the frame loop from any thread, the layer's one thread-safe
// piece. Leans on engine::World's frame hooks.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/scene/World.h"

namespace rx {

// One per world (world.Service<MainThreadQueue>()). Take the reference on the main thread
// (the service lookup itself is not thread-safe) and hand it to other threads; Post may then be
// called from any thread while the world lives, so producers must stop before it is destroyed. The frame
// loop drains the queue once per frame in FramePhase::Early; work posted while draining runs
// in the next frame. A Post wakes a host that sleeps through idle frames (World::Wake), so the
// work runs in the next frame. An exception from posted work is logged and the rest still runs.
class MainThreadQueue {
 public:
  explicit MainThreadQueue(engine::World& world);
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  void Post(std::function<void()> work);
  // Main thread only: runs what was posted before this call. Called by the frame hook.
  void Drain();
  std::size_t Pending() const;

 private:
  engine::World& world_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;  // main thread only
  bool draining_ = false;                       // main thread only
  // A wake is on its way and the queue not yet drained: later posts need not wake again.
  std::atomic<bool> woken_{false};
  engine::Connection wake_;
  engine::Connection hook_;  // last, so it is disconnected first
};

}  // namespace rx
