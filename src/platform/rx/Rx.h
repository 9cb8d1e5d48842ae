// The reactive layer in one include: properties, event streams, subscriptions and bags, the
// message broker, operators, frame-driven timers and the main-thread queue.
//
// How it fits together:
// - Everything but MainThreadQueue::Post runs on the main thread, inside the frame loop.
// - Streams deliver synchronously; every stream is an engine::Signal underneath, whose
//   re-entrancy rules are in platform/engine/core/Signal.h (all streams),
//   ReactiveProperty.h (a newer value ends an older pass) and Subject.h (no event is lost).
// - Time-based streams (Timer, Interval, EveryUpdate, EveryValueChanged, Sample, Delay) run
//   from the world's FrameTicker in FramePhase::Update, after component updates and routines;
//   nothing time-based ever fires in the frame it was subscribed or published in.
// - ObserveOnMainThread goes through the MainThreadQueue, drained in FramePhase::Early.
// - A component keeps its subscriptions alive by tying them to itself:
//     prop.Skip(1).Where(pred).Subscribe(fn).AddTo(*this);            // until destroyed
//     stream.Subscribe(fn).AddToDeactivation(*this);                   // until deactivated
//     rx::Timer(GetWorld(), 0.5).Subscribe(fn).AddTo(bag);            // until bag.Clear()
#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/FrameTicker.h"
#include "platform/rx/MainThreadQueue.h"
#include "platform/rx/MessageBroker.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"
#include "platform/rx/Timers.h"
#include "platform/rx/Unit.h"
