// Subject<T>: the event stream, hot and never completed. Leans on Observable and StreamCore.
#pragma once

#include <memory>

#include "platform/rx/Observable.h"
#include "platform/rx/StreamCore.h"

namespace rx {

// OnNext delivers synchronously, in subscription order, to the handlers subscribed when it was
// called. Publishing from inside a handler delivers the inner value to everyone first, then
// the outer value goes on to the remaining handlers: every event reaches every subscriber.
// Subscriptions may outlive the subject; they then do nothing. Main thread only, unless a
// single producer thread owns the subject while nothing subscribes or disposes.
template <class T>
class Subject : public Observable<T> {
 public:
  Subject() : Subject(std::make_shared<detail::StreamCore<T>>()) {}
  ~Subject() { core_->Close(core_); }
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) { core_->Notify(value); }
  std::size_t SubscriberCount() const { return core_->LiveCount(); }
  // The stream as a plain value, for handing out without the right to publish.
  Observable<T> AsObservable() const { return *this; }

 private:
  explicit Subject(std::shared_ptr<detail::StreamCore<T>> core)
      : Observable<T>([weak = std::weak_ptr<detail::StreamCore<T>>(core)](typename Observable<T>::Handler h) {
          auto c = weak.lock();
          if (!c) return Subscription{};
          return detail::StreamCore<T>::Attach(c, c->Add(std::move(h)));
        }),
        core_(std::move(core)) {}

  std::shared_ptr<detail::StreamCore<T>> core_;
};

}  // namespace rx
