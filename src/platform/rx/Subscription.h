// Subscription: the move-only token that keeps one subscription alive; disposing it (or letting
// it go out of scope) ends the subscription. A stream's handler is an engine::Signal
// connection, which the token holds; an operator's teardown may come with it. Leans on
// engine::Connection, and on engine::Component for lifetime ties.
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/core/Signal.h"

namespace engine {
class Component;
}

namespace rx {

class CompositeDisposable;

// Owns the right to end one subscription. Ending twice is harmless; an empty token does nothing.
// Disposing from inside the subscription's own handler is safe: the handler finishes its call
// and is never called again.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  // Takes over a signal connection, so an engine signal is subscribed to like any stream.
  // Implicit by design: a bag or a tie takes a Connection as it takes any subscription.
  Subscription(engine::Connection connection) noexcept : connection_(std::move(connection)) {}  // NOLINT
  // An operator's teardown: runs once, on the first Dispose.
  explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
  ~Subscription() { Dispose(); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept
      : connection_(std::move(other.connection_)), dispose_(std::exchange(other.dispose_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Dispose();
      connection_ = std::move(other.connection_);
      dispose_ = std::exchange(other.dispose_, nullptr);
    }
    return *this;
  }

  void Dispose() {
    connection_.Disconnect();
    if (auto dispose = std::exchange(dispose_, nullptr)) dispose();
  }
  // True until disposed or handed on (a finished one-shot stream still counts as held).
  bool Held() const { return connection_.Held() || static_cast<bool>(dispose_); }

  // Hands the token over; this one is left empty.
  void AddTo(CompositeDisposable& bag);
  // Ends when `owner` is destroyed. The token lives with the component until then.
  void AddTo(engine::Component& owner);
  // Ends at `owner`'s next deactivation, or when it is destroyed, whichever comes first.
  void AddToDeactivation(engine::Component& owner);

 private:
  engine::Connection connection_;
  std::function<void()> dispose_;
};

}  // namespace rx
