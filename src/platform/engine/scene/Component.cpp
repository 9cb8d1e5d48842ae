// Component bookkeeping: activation state and routine control.
#include "platform/engine/scene/Component.h"

#include "platform/engine/scene/World.h"

namespace engine {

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
  live_ = should;
  if (should) {
    World::Guard("OnActivate", this, [this] { OnActivate(); });
    if (!started_ && !startPending_ && live_) GetWorld().QueueStart(*this);
  } else {
    StopAllRoutines();
    World::Guard("OnDeactivate", this, [this] { OnDeactivate(); });
    NotifyListeners(false);
  }
}

namespace {
Component::ListenerId NextListenerId() {
  static Component::ListenerId next = 0;
  return ++next;
}
}  // namespace

Component::ListenerId Component::AddListener(bool onDestroy, std::function<void()> fn) {
  if (!listeners_) listeners_ = std::make_unique<std::vector<Listener>>();
  listeners_->push_back({NextListenerId(), onDestroy, std::move(fn)});
  return listeners_->back().id;
}

Component::ListenerId Component::AddDeactivateListener(std::function<void()> fn) {
  return AddListener(false, std::move(fn));
}

Component::ListenerId Component::AddDestroyListener(std::function<void()> fn) {
  return AddListener(true, std::move(fn));
}

void Component::RemoveListener(ListenerId id) {
  // Erased, not just emptied: a component that re-subscribes on every activation would
  // otherwise collect one dead entry per activation. NotifyListeners looks entries up by id
  // after each call, so erasing from inside a listener is safe.
  if (listeners_) std::erase_if(*listeners_, [id](const Listener& l) { return l.id == id; });
}

void Component::NotifyListeners(bool destroyed) {
  if (!listeners_) return;
  // Copy the ids first: a listener may add or remove listeners.
  std::vector<ListenerId> ids;
  for (const auto& l : *listeners_)
    if (l.onDestroy == destroyed && l.fn) ids.push_back(l.id);
  for (ListenerId id : ids) {
    for (auto& l : *listeners_) {
      if (l.id != id || !l.fn) continue;
      auto fn = std::move(l.fn);
      l.fn = nullptr;
      if (!destroyed) l.fn = fn;  // deactivation listeners stay for the next time
      fn();
      break;
    }
  }
  if (destroyed) listeners_.reset();
}

}  // namespace engine
