// Observable<T>: a stream that can be subscribed to, and the operators that build new streams
// from it. Leans on Subscription, FrameTicker (time-based operators) and MainThreadQueue.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/scene/World.h"
#include "platform/rx/FrameTicker.h"
#include "platform/rx/MainThreadQueue.h"
#include "platform/rx/Subscription.h"
#include "platform/rx/Unit.h"

namespace rx {

// A recipe for subscribing: copying an Observable copies the recipe, not the stream. Every
// Subscribe sets up its own operator state. Delivery is synchronous unless an operator says
// otherwise. The time-based operators keep a reference to the world: subscribe to them only
// while that world lives (components do, since their subscriptions end with them).
template <class T>
class Observable {
 public:
  using Handler = std::function<void(const T&)>;
  using Source = std::function<Subscription(Handler)>;

  Observable() = default;
  explicit Observable(Source source) : source_(std::move(source)) {}

  Subscription Subscribe(Handler handler) const {
    return source_ && handler ? source_(std::move(handler)) : Subscription{};
  }

  Observable Where(std::function<bool(const T&)> keep) const {
    return Lift([keep](Handler h) {
      return [h, keep](const T& v) {
        if (keep(v)) h(v);
      };
    });
  }

  Observable Skip(int count) const {
    return Lift([count](Handler h) {
      return [h, left = count](const T& v) mutable {
        if (left > 0) {
          --left;
          return;
        }
        h(v);
      };
    });
  }

  template <class F, class U = std::decay_t<std::invoke_result_t<F&, const T&>>>
  Observable<U> Select(F map) const {
    return Observable<U>([src = *this, map](std::function<void(const U&)> h) {
      return src.Subscribe([h = std::move(h), map](const T& v) mutable { h(map(v)); });
    });
  }

  // (previous, current) from the second value on.
  Observable<std::pair<T, T>> Pairwise() const {
    return Observable<std::pair<T, T>>([src = *this](std::function<void(const std::pair<T, T>&)> h) {
      return src.Subscribe([h = std::move(h), previous = std::optional<T>{}](const T& v) mutable {
        if (!previous) {
          previous = v;
          return;
        }
        std::pair<T, T> pair{*previous, v};
        *previous = v;
        h(pair);
      });
    });
  }

  // The first value, then the subscription ends by itself.
  Observable First() const {
    return Cut([](const T&) { return true; }, true);
  }

  // Values while `keep` holds; the first value that fails it ends the subscription unheard.
  Observable TakeWhile(std::function<bool(const T&)> keep) const { return Cut(std::move(keep), false); }

  // Runs `action` each time a subscription is made, just before it is made.
  Observable DoOnSubscribe(std::function<void()> action) const {
    return Observable([src = *this, action](Handler h) {
      action();
      return src.Subscribe(std::move(h));
    });
  }

  // At each tick of a `period` interval, the latest value if one arrived since the last tick.
  Observable Sample(engine::World& world, double period, TimeBase base = TimeBase::Game) const;
  // Each value `seconds` later (never in the frame it arrived in); disposing drops pending ones.
  Observable Delay(engine::World& world, double seconds, TimeBase base = TimeBase::Game) const;
  // Each value posted to the world's main-thread queue and delivered when the frame loop drains
  // it. The source may publish from another thread; subscribing and disposing stay on the main
  // thread, as does the downstream handler.
  Observable ObserveOnMainThread(engine::World& world) const;

 private:
  template <class Wrap>
  Observable Lift(Wrap wrap) const {
    return Observable([src = *this, wrap](Handler h) { return src.Subscribe(wrap(std::move(h))); });
  }
  Observable Cut(std::function<bool(const T&)> keep, bool onlyFirst) const;

  Source source_;
};

// ---- operators that end themselves or need the frame loop ----

template <class T>
Observable<T> Observable<T>::Cut(std::function<bool(const T&)> keep, bool onlyFirst) const {
  return Observable([src = *this, keep, onlyFirst](Handler h) {
    struct State {
      Subscription upstream;
      bool done = false;
    };
    auto state = std::make_shared<State>();
    Subscription upstream = src.Subscribe([state, h, keep, onlyFirst](const T& v) {
      if (state->done) return;
      const bool pass = keep(v);
      if (!pass || onlyFirst) {
        state->done = true;
        state->upstream.Dispose();
      }
      if (pass) h(v);
    });
    // A property hands its value during Subscribe, before `upstream` could be stored.
    if (state->done)
      upstream.Dispose();
    else
      state->upstream = std::move(upstream);
    return Subscription([state] {
      state->done = true;
      state->upstream.Dispose();
    });
  });
}

template <class T>
Observable<T> Observable<T>::Sample(engine::World& world, double period, TimeBase base) const {
  return Observable([src = *this, &world, period, base](Handler h) {
    struct State {
      std::optional<T> latest;
      bool fresh = false;
      Subscription upstream;
      Subscription frames;
    };
    auto state = std::make_shared<State>();
    FrameTicker& ticker = world.Service<FrameTicker>();
    state->upstream = src.Subscribe([state](const T& v) {
      state->latest = v;
      state->fresh = true;
    });
    auto deadline = std::make_shared<detail::Deadline>(ticker, base, period);
    state->frames = ticker.OnFrame(
        [state, h, &ticker, deadline, period] {
          if (!deadline->Due(ticker)) return;
          deadline->Advance(ticker, period);
          if (!state->fresh) return;
          state->fresh = false;
          h(*state->latest);
        },
        // A tick with nothing new hands on nothing; the beat is kept from the due time.
        [state, &ticker, deadline] {
          return state->fresh ? deadline->WakeAt(ticker) : std::numeric_limits<double>::infinity();
        });
    return Subscription([state] {
      state->upstream.Dispose();
      state->frames.Dispose();
    });
  });
}

template <class T>
Observable<T> Observable<T>::Delay(engine::World& world, double seconds, TimeBase base) const {
  return Observable([src = *this, &world, seconds, base](Handler h) {
    struct State {
      std::deque<std::pair<detail::Deadline, T>> pending;
      Subscription upstream;
      Subscription frames;
    };
    auto state = std::make_shared<State>();
    FrameTicker& ticker = world.Service<FrameTicker>();
    state->upstream = src.Subscribe([state, &ticker, seconds, base](const T& v) {
      state->pending.emplace_back(detail::Deadline(ticker, base, seconds), v);
    });
    state->frames = ticker.OnFrame(
        [state, h, &ticker] {
          // Take each value out before delivering it: the handler may dispose or publish again.
          while (!state->pending.empty() && state->pending.front().first.Due(ticker)) {
            T v = std::move(state->pending.front().second);
            state->pending.pop_front();
            h(v);
          }
        },
        [state, &ticker] {
          return state->pending.empty() ? std::numeric_limits<double>::infinity()
                                        : state->pending.front().first.WakeAt(ticker);
        });
    return Subscription([state] {
      state->upstream.Dispose();
      state->frames.Dispose();
      state->pending.clear();
    });
  });
}

template <class T>
Observable<T> Observable<T>::ObserveOnMainThread(engine::World& world) const {
  return Observable([src = *this, &world](Handler h) {
    struct State {
      explicit State(Handler fn) : handler(std::move(fn)) {}
      std::atomic<bool> live{true};
      Handler handler;  // main thread only
      Subscription upstream;
    };
    auto state = std::make_shared<State>(std::move(h));
    MainThreadQueue& queue = world.Service<MainThreadQueue>();
    state->upstream = src.Subscribe([state, &queue](const T& v) {
      queue.Post([state, v] {
        if (state->live.load()) state->handler(v);
      });
    });
    return Subscription([state] {
      state->live.store(false);
      state->upstream.Dispose();
    });
  });
}

}  // namespace rx
