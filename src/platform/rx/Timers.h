// Streams made by the frame loop: one-shot timers, intervals, every frame, and value watches.
// Leans on FrameTicker and Observable.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/scene/World.h"
#include "platform/rx/FrameTicker.h"
#include "platform/rx/Observable.h"

namespace rx {

// One tick in the first frame after `dueTime` seconds (at the earliest the next frame, so a
// due time of 0 ticks next frame), then nothing. In game time it stands still while the time
// scale is 0: started at scale 0, it does not tick until the scale rises.
Observable<Unit> Timer(engine::World& world, double dueTime, TimeBase base = TimeBase::Game);

// A tick every `period` seconds, the first one `period` after subscribing; at most one a frame.
Observable<Unit> Interval(engine::World& world, double period, TimeBase base = TimeBase::Game);

// A tick every frame, from the next frame on, whatever the time scale.
Observable<Unit> EveryUpdate(engine::World& world);

// Polls `getter` every frame and hands on its result when it differs from the last one; the
// value at subscription is handed on at once. `getter` must stay callable while subscribed.
template <class Getter, class U = std::decay_t<std::invoke_result_t<Getter&>>>
Observable<U> EveryValueChanged(engine::World& world, Getter getter) {
  return Observable<U>([&world, getter](std::function<void(const U&)> h) {
    auto last = std::make_shared<U>(getter());
    Subscription frames = world.Service<FrameTicker>().OnFrame([getter, h, last]() mutable {
      U now = getter();
      if (now == *last) return;
      *last = std::move(now);
      h(*last);
    });
    h(*last);
    return frames;
  });
}

}  // namespace rx
