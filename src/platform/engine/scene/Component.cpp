// Component bookkeeping: activation state, routine control and the component's signals.
#include "platform/engine/scene/Component.h"

#include "platform/engine/scene/World.h"

namespace engine {

// Keeps a component's live state in step with its enabled flag, its object's activity and its
// destruction. SetEnabled goes through SyncLive, which does nothing before RunCreate or while the
// owner is held; otherwise it calls the hook for the new state and, on activation, queues the
// first start. The signals for listeners are made on demand and dropped after the destroyed one is
// emitted.
Transform& Component::GetTransform() const { return owner_->GetTransform(); }
const std::string& Component::Name() const { return owner_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncLive();
}

void Component::RunCreate() {
  created_ = true;
  World::Guard("OnCreate", this, [this] { OnCreate(); });
}

void Component::SyncLive() {
  if (!created_ || owner_->held_) return;
  const bool should = enabled_ && owner_->activeInHierarchy_ && !destroying_;
  if (should == live_) return;
  // Set before the hooks run, so a SetEnabled call inside one compares against the new state.
  live_ = should;
  if (should) {
    World::Guard("OnActivate", this, [this] { OnActivate(); });
    // OnActivate may have disabled the component again, hence the second look at `live_`.
    if (!started_ && !startPending_ && live_) GetWorld().QueueStart(*this);
  } else {
    StopAllRoutines();
    World::Guard("OnDeactivate", this, [this] { OnDeactivate(); });
    NotifyListeners(false);
  }
}

Component::Signals& Component::EnsureSignals() {
  if (!signals_) signals_ = std::make_unique<Signals>();
  return *signals_;
}

Signal<>& Component::OnDeactivated() { return EnsureSignals().deactivated; }
Signal<>& Component::OnDestroyed() { return EnsureSignals().destroyed; }

void Component::NotifyListeners(bool destroyed) {
  if (!signals_) return;
  if (!destroyed) {
    signals_->deactivated.Emit();
    return;
  }
  signals_->destroyed.Emit();
  // The handlers go now, not when the component is freed: what they hold ends with it.
  std::unique_ptr<Signals> ending = std::move(signals_);
}

}  // namespace engine
