// Component bookkeeping: activation state and routine control.
#include "platform/engine/Component.h"

#include "platform/engine/World.h"

namespace engine {

// Keeps a component's live state in step with its own enabled flag and its owner's activity.
// SyncLive compares the wanted state with the current one and runs the hooks only when they
// differ.
Transform& Component::GetTransform() const { return owner_->GetTransform(); }
World& Component::GetWorld() const { return owner_->GetWorld(); }
const std::string& Component::Name() const { return owner_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncLive();
}

void Component::SyncLive() {
  if (!created_ || owner_->held_) return;
  const bool should = enabled_ && owner_->activeInHierarchy_ && !destroying_;
  if (should == live_) return;
  // Set before the hooks, so a nested SyncLive compares against the new state.
  live_ = should;
  if (should) {
    OnActivate();
    // OnActivate may have disabled the component again, hence the second look at live_.
    if (!started_ && !startPending_ && live_) GetWorld().QueueStart(*this);
  } else {
    StopAllRoutines();
    OnDeactivate();
  }
}

}  // namespace engine
