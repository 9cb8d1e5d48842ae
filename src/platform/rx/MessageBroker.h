// MessageBroker: the application-wide publish and receive of values by type, a world service.
// Leans on Subject.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/scene/World.h"
#include "platform/rx/Subject.h"

namespace rx {

namespace detail {
std::size_t NextTypeSlot();
// A small dense number per type, so finding a type's stream is an index, not a lookup.
template <class T>
std::size_t TypeSlot() {
  static const std::size_t slot = NextTypeSlot();
  return slot;
}
}  // namespace detail

// One per world (world.Service<MessageBroker>()). Publish delivers synchronously, before it
// returns, to the receivers of that type subscribed at that moment, in subscription order;
// a value published while nobody receives is lost. Main thread only.
class MessageBroker {
 public:
  explicit MessageBroker(engine::World&) {}

  template <class T>
  void Publish(const T& value) {
    const std::size_t slot = detail::TypeSlot<T>();
    if (slot < streams_.size() && streams_[slot]) static_cast<Subject<T>*>(streams_[slot].get())->OnNext(value);
  }

  // Valid for the broker's life; subscriptions to it may outlive the broker harmlessly.
  template <class T>
  Observable<T> Receive() {
    const std::size_t slot = detail::TypeSlot<T>();
    if (slot >= streams_.size()) streams_.resize(slot + 1);
    if (!streams_[slot]) streams_[slot] = std::make_shared<Subject<T>>();
    return static_cast<Subject<T>*>(streams_[slot].get())->AsObservable();
  }

 private:
  std::vector<std::shared_ptr<void>> streams_;
};

}  // namespace rx
