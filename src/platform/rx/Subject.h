// Subject<T>: the event stream, hot and never completed. Leans on Observable and
// engine::SignalSource, whose pass rules every stream follows.
#pragma once

#include <memory>

#include "platform/engine/core/Signal.h"
#include "platform/rx/Observable.h"

namespace rx {

// OnNext delivers synchronously, in subscription order, to the handlers subscribed when it was
// called. Publishing from inside a handler delivers the inner value to everyone first, then
// the outer value goes on to the remaining handlers: every event reaches every subscriber.
// Subscriptions may outlive the subject; they then do nothing. Main thread only, unless a
// single producer thread owns the subject while nothing subscribes or disposes.
template <class T>
class Subject : public Observable<T> {
  using Stream = engine::SignalSource<const T&>;

 public:
  Subject() : Subject(std::make_shared<Stream>("rx")) {}
  ~Subject() {
    Stream& stream = *stream_;
    stream.Close(std::move(stream_));  // kept while a pass of it runs
  }
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) { stream_->Emit(value); }
  std::size_t SubscriberCount() const { return stream_->ConnectionCount(); }
  // The stream as a plain value, for handing out without the right to publish.
  Observable<T> AsObservable() const { return *this; }

 private:
  explicit Subject(std::shared_ptr<Stream> stream)
      : Observable<T>([weak = std::weak_ptr<Stream>(stream)](typename Observable<T>::Handler h) {
          auto s = weak.lock();
          if (!s) return Subscription{};
          return Subscription(s->Connect(std::move(h)));
        }),
        stream_(std::move(stream)) {}

  std::shared_ptr<Stream> stream_;
};

}  // namespace rx
