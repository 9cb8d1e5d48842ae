// The subscription bag and the ways a subscription is tied to a bag or a component.
// Leans on engine::Component's deactivate and destroy listeners.
#include "platform/rx/CompositeDisposable.h"

#include <memory>

#include "platform/engine/scene/Component.h"

namespace rx {

CompositeDisposable& CompositeDisposable::operator=(CompositeDisposable&& other) noexcept {
  if (this != &other) {
    Clear();
    items_ = std::move(other.items_);
  }
  return *this;
}

void CompositeDisposable::Add(Subscription subscription) { items_.push_back(std::move(subscription)); }

void CompositeDisposable::Clear() {
  // Move out first: a disposal may run a handler that clears or fills this bag again.
  std::vector<Subscription> ending = std::move(items_);
  items_.clear();
  for (Subscription& s : ending) s.Dispose();
}

void Subscription::AddTo(CompositeDisposable& bag) { bag.Add(std::move(*this)); }

void Subscription::AddTo(engine::Component& owner) {
  // The listener owns the token; the component drops its listeners when it is destroyed.
  auto held = std::make_shared<Subscription>(std::move(*this));
  owner.AddDestroyListener([held] { held->Dispose(); });
}

void Subscription::AddToDeactivation(engine::Component& owner) {
  struct Tie {
    Subscription subscription;
    engine::Component* owner;
    engine::Component::ListenerId id;
  };
  auto tie = std::make_shared<Tie>(Tie{std::move(*this), &owner, 0});
  // Deactivate listeners stay registered between activations, so this one removes itself;
  // a destroyed component drops it, and with it the token.
  tie->id = owner.AddDeactivateListener([tie] {
    tie->subscription.Dispose();
    tie->owner->RemoveListener(tie->id);
  });
}

}  // namespace rx
