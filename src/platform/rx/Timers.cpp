// Timers, intervals and the per-frame stream, each a subscription to the frame ticker.
// Leans on FrameTicker and its Deadline.
#include "platform/rx/Timers.h"

#include <memory>

namespace rx {

Observable<Unit> Timer(engine::World& world, double dueTime, TimeBase base) {
  // The body runs per subscription, so each subscriber counts `dueTime` from its own start;
  // `world` is held by reference and must still exist then.
  return Observable<Unit>([&world, dueTime, base](std::function<void(const Unit&)> h) {
    FrameTicker& ticker = world.Service<FrameTicker>();
    // Shared because the handler must end a subscription whose token exists only once OnFrame has
    // returned.
    auto frames = std::make_shared<Subscription>();
    const detail::Deadline deadline(ticker, base, dueTime);
    *frames = ticker.OnFrame(
        [frames, h, &ticker, deadline] {
          if (!deadline.Due(ticker)) return;
          // Ended before `h` runs, so the tick stays single even if `h` throws.
          frames->Dispose();  // this handler is kept until it returns
          h(Unit{});
        },
        [&ticker, deadline] { return deadline.WakeAt(ticker); });
    return Subscription([frames] { frames->Dispose(); });
  });
}

Observable<Unit> Interval(engine::World& world, double period, TimeBase base) {
  return Observable<Unit>([&world, period, base](std::function<void(const Unit&)> h) {
    FrameTicker& ticker = world.Service<FrameTicker>();
    // Shared, unlike the timer's copies: the wake time must follow each Advance made by the
    // handler.
    auto deadline = std::make_shared<detail::Deadline>(ticker, base, period);
    return ticker.OnFrame(
        [h, &ticker, period, deadline] {
          if (!deadline->Due(ticker)) return;
          // Moved on before `h`, so a throwing handler does not leave the old deadline due.
          deadline->Advance(ticker, period);
          h(Unit{});
        },
        [&ticker, deadline] { return deadline->WakeAt(ticker); });
  });
}

Observable<Unit> EveryUpdate(engine::World& world) {
  return Observable<Unit>([&world](std::function<void(const Unit&)> h) {
    return world.Service<FrameTicker>().OnFrame([h] { h(Unit{}); });
  });
}

}  // namespace rx
