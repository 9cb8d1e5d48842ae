// The subscription bag and the ways a subscription is tied to a bag or a component.
// Leans on engine::Component's deactivated and destroyed signals.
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

namespace {
// A token and the connection of the handler that ends it. The handler owns the tie, so the
// connection lasts as long as the handler: until the signal ends with the component, or the
// handler disconnects itself.
struct Tie {
  Subscription subscription;
  engine::Connection connection;
};
}  // namespace

void Subscription::AddTo(engine::Component& owner) {
  auto tie = std::make_shared<Tie>(Tie{std::move(*this), {}});
  tie->connection = owner.OnDestroyed().Connect([tie] { tie->subscription.Dispose(); });
}

void Subscription::AddToDeactivation(engine::Component& owner) {
  auto tie = std::make_shared<Tie>(Tie{std::move(*this), {}});
  // The deactivated signal stays connected between activations, so this handler disconnects
  // itself; a destroyed component drops it, and with it the token.
  tie->connection = owner.OnDeactivated().Connect([tie] {
    tie->subscription.Dispose();
    tie->connection.Disconnect();
  });
}

}  // namespace rx
