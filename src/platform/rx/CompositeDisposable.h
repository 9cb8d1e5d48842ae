// CompositeDisposable: the subscription bag, a set of subscriptions ended together.
// Leans on Subscription only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/rx/Subscription.h"

namespace rx {

// Owns the subscriptions added to it until Clear or its own destruction. Clearing from inside
// a handler of one of its subscriptions is safe, and so is adding while it clears (the newcomer
// stays in the bag).
class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  ~CompositeDisposable() { Clear(); }
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  CompositeDisposable(CompositeDisposable&& other) noexcept = default;
  // The subscriptions this bag held end before it takes over the other's.
  CompositeDisposable& operator=(CompositeDisposable&& other) noexcept;

  void Add(Subscription subscription);
  void Clear();
  std::size_t Size() const { return items_.size(); }

 private:
  std::vector<Subscription> items_;
};

}  // namespace rx
