// The main-thread queue: a locked list that producers append to and the frame loop swaps out.
// Leans on engine::Log for work that throws.
#include "platform/rx/MainThreadQueue.h"

#include <exception>
#include <string>

#include "platform/engine/core/Log.h"

namespace rx {

MainThreadQueue::MainThreadQueue(engine::World& world) : world_(world) {
  hook_ = world_.AddFrameHook(engine::FramePhase::Early, [this] { Drain(); });
  // Work posted before the loop went to sleep is due at once.
  wake_ = world_.AddWakeSource([this](double& at) {
    if (Pending() > 0) at = world_.GetClock().realtime;
  });
}

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }
  if (!woken_.exchange(true)) world_.Wake();
}

void MainThreadQueue::Drain() {
  if (draining_) return;  // posted work that drains runs in the next frame like the rest
  draining_ = true;
  // Cleared before the swap: what is posted after it wakes the host again.
  woken_.store(false);
  {
    std::lock_guard lock(mutex_);
    running_.swap(pending_);  // both keep their capacity, so a steady queue does not allocate
  }
  for (auto& work : running_) {
    try {
      work();
    } catch (...) {
      engine::Log::Thrown("rx: main-thread work threw");
    }
  }
  running_.clear();
  draining_ = false;
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace rx
