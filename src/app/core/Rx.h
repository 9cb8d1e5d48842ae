// Factories of timer streams, in game time unless asked otherwise: ticks arrive in the frame
// loop, in the first frame after the time has passed (never in the frame of subscribing), and
// game time stands still while the time scale is 0. Leans on the rx layer's Timer and
// Interval. Streams made without a component run on the current world, which must outlive
// their subscriptions.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/rx/Rx.h"

namespace app {

struct Rx {
  Rx() = delete;

  // One tick `dueTime` seconds after subscribing, then nothing.
  static rx::Observable<rx::Unit> Timer(double dueTime, rx::TimeBase base = rx::TimeBase::Game);
  // The same, cut off when `mb` is deactivated or destroyed before the tick: then it never
  // ticks. Runs on `mb`'s world. Made while `mb` is not yet active (in OnCreate) it waits for
  // a deactivation still to come; made after `mb` was destroyed it never ticks.
  static rx::Observable<rx::Unit> Timer(double dueTime, engine::Component& mb, rx::TimeBase base = rx::TimeBase::Game);
  // A tick every `period` seconds, the first one a period after subscribing, until disposed.
  static rx::Observable<rx::Unit> Interval(double period, rx::TimeBase base = rx::TimeBase::Game);
};

}  // namespace app
