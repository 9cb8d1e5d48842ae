// ReactiveProperty<T>: a value with a stream of its changes. Leans on Observable and
// engine::SignalSource, whose pass rules every stream follows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/core/Signal.h"
#include "platform/rx/Observable.h"

namespace rx {

// A subscriber hears the current value at once, then every change, in subscription order.
// Setting a value that `Equal` finds equal notifies nobody unless forced.
//
// Re-entrancy: a pass delivers the value to the subscribers present when it began. A value set
// from inside a handler starts a new pass at once, which delivers the newer value to everyone;
// the outer pass then stops, so no subscriber hears an older value after a newer one. The
// subscribers the outer pass had not reached yet hear only the newer value. A subscriber added
// during a pass hears the current value when it subscribes, and is not called by that pass.
//
// Handlers get a copy of the value for trivially copyable types; for others, a reference to
// the held value, which reads the newer value once the handler sets the property.
// Subscriptions may outlive the property; they then do nothing. Main thread only.
template <class T, class Equal = std::equal_to<T>>
class ReactiveProperty : public Observable<T> {
  struct Core {
    Core(T v, Equal e) : value(std::move(v)), equal(std::move(e)) {}
    T value;
    Equal equal;
    std::uint64_t version = 0;
    engine::SignalSource<const T&> stream{"rx"};
  };

 public:
  ReactiveProperty() : ReactiveProperty(T{}) {}
  explicit ReactiveProperty(T initial, Equal equal = Equal{})
      : ReactiveProperty(CoreTag{}, std::make_shared<Core>(std::move(initial), std::move(equal))) {}
  ~ReactiveProperty() {
    engine::SignalSource<const T&>& stream = core_->stream;
    stream.Close(std::move(core_));  // the value is kept while a pass of it runs
  }
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;

  // Valid until the next set or the property's end.
  const T& Value() const { return core_->value; }

  void SetValue(const T& value) {
    if (core_->equal(core_->value, value)) return;
    core_->value = value;
    Publish();
  }
  void SetValueAndForceNotify(const T& value) {
    core_->value = value;
    Publish();
  }

  std::size_t SubscriberCount() const { return core_->stream.ConnectionCount(); }
  Observable<T> AsObservable() const { return *this; }

 private:
  struct CoreTag {};
  ReactiveProperty(CoreTag, std::shared_ptr<Core> core)
      : Observable<T>([weak = std::weak_ptr<Core>(core)](typename Observable<T>::Handler h) {
          auto c = weak.lock();
          if (!c) return Subscription{};
          engine::Connection connection = c->stream.Connect(std::move(h));
          Deliver(*c, [&](const T& v) { c->stream.EmitTo(connection, v); });
          return Subscription(std::move(connection));
        }),
        core_(std::move(core)) {}

  template <class Send>
  static void Deliver(Core& c, Send send) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      const T copy = c.value;
      send(copy);
    } else {
      send(c.value);
    }
  }

  void Publish() {
    Core& c = *core_;
    const std::uint64_t version = ++c.version;
    Deliver(c, [&](const T& v) { c.stream.EmitUntil([&] { return c.version != version; }, v); });
  }

  std::shared_ptr<Core> core_;
};

}  // namespace rx
