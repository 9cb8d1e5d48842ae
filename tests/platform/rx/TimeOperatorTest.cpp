// Streams driven by the frame loop: timers, intervals, every frame, watches, sample and delay.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/scene/World.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Timers.h"

namespace {

// Checks streams that move only when the world is stepped. Tests subscribe, step frames by hand
// and look at tick counts, collected values or the next due time, so nothing waits on a real
// clock. Due times follow game time, which timeScale slows or stops, unless TimeBase::Real is
// asked for; EveryUpdate ticks whatever the scale. Count and FramesUntilTick share the ticks
// counter, which starts at zero for every test, and the token from Count has to be kept or the
// stream ends.
struct FrameLoop : ::testing::Test {
  engine::World world;
  int ticks = 0;
  rx::Subscription Count(const rx::Observable<rx::Unit>& stream) {
    return stream.Subscribe([this](const rx::Unit&) { ++ticks; });
  }
  // Frames stepped until the first tick; -1 when none came within `limit` frames.
  int FramesUntilTick(float step, int limit) {
    for (int i = 1; i <= limit; ++i) {
      world.Step(step);
      // Works for a first tick only: with ticks already above zero it returns 1 after a single
      // frame.
      if (ticks > 0) return i;
    }
    return -1;
  }
};

TEST_F(FrameLoop, TimerTicksOnceInTheFirstFrameAfterItsDueTime) {
  auto sub = Count(rx::Timer(world, 0.5));
  EXPECT_EQ(FramesUntilTick(0.1f, 20), 5);
  world.RunFor(1.f);
  EXPECT_EQ(ticks, 1);
}

TEST_F(FrameLoop, TimerWithDueTimeZeroTicksOnTheNextFrameNotAtOnce) {
  auto sub = Count(rx::Timer(world, 0));
  EXPECT_EQ(ticks, 0);
  world.Step(0.016f);
  EXPECT_EQ(ticks, 1);
}

TEST_F(FrameLoop, GameTimerStartedAtTimeScaleZeroWaitsForTheScaleToRise) {
  world.GetClock().timeScale = 0;
  auto sub = Count(rx::Timer(world, 0.2));
  world.RunFor(5.f, 0.1f);
  EXPECT_EQ(ticks, 0);
  world.GetClock().timeScale = 1;
  // The frames at scale zero add nothing, so the whole 0.2 is still to run: two frames of 0.1.
  EXPECT_EQ(FramesUntilTick(0.1f, 10), 2);
}

TEST_F(FrameLoop, RealTimeTimerIgnoresTheTimeScale) {
  world.GetClock().timeScale = 0;
  auto sub = Count(rx::Timer(world, 0.2, rx::TimeBase::Real));
  EXPECT_EQ(FramesUntilTick(0.1f, 10), 2);
}

TEST_F(FrameLoop, TimerDisposedBeforeItsDueTimeNeverTicks) {
  auto sub = Count(rx::Timer(world, 0.2));
  world.Step(0.1f);
  sub.Dispose();
  world.RunFor(1.f, 0.1f);
  EXPECT_EQ(ticks, 0);
}

TEST_F(FrameLoop, TimerStartedInsideAFrameHookDoesNotTickInThatFrame) {
  rx::Subscription timer;
  // The inner timer is due at once but must wait for the next frame, or a timer that restarts
  // itself from its own tick could keep a frame from ending.
  auto starter = rx::Timer(world, 0).Subscribe([&](const rx::Unit&) { timer = Count(rx::Timer(world, 0)); });
  world.Step(0.016f);
  EXPECT_EQ(ticks, 0);
  world.Step(0.016f);
  EXPECT_EQ(ticks, 1);
}

TEST_F(FrameLoop, IntervalTicksEveryPeriodFromOnePeriodAfterSubscribingAndPausesAtScaleZero) {
  auto sub = Count(rx::Interval(world, 0.25));
  world.RunFor(1.f, 0.05f);
  EXPECT_EQ(ticks, 4);
  world.GetClock().timeScale = 0;
  world.RunFor(1.f, 0.05f);
  EXPECT_EQ(ticks, 4);
  world.GetClock().timeScale = 1;
  // The half second after the pause brings two ticks, 4 + 2 = 6; the second spent at scale zero is
  // not made up.
  world.RunFor(0.5f, 0.05f);
  EXPECT_EQ(ticks, 6);
}

TEST_F(FrameLoop, IntervalTicksAtMostOnceAFrame) {
  auto sub = Count(rx::Interval(world, 0.1));
  // This frame passes 0.1, 0.2 and 0.3 but ticks once, and the missed beats are not made up: at
  // 0.36 there is still one tick.
  world.Step(0.35f);
  world.Step(0.01f);
  EXPECT_EQ(ticks, 1);
  world.Step(0.05f);  // 0.41: past the next due time, 0.4
  EXPECT_EQ(ticks, 2);
}

TEST_F(FrameLoop, EveryUpdateTicksEachFrameFromTheNextOneWhateverTheScale) {
  world.GetClock().timeScale = 0;
  auto sub = Count(rx::EveryUpdate(world));
  EXPECT_EQ(ticks, 0);
  world.RunFor(0.1f, 0.02f);
  EXPECT_EQ(ticks, 5);
}

TEST_F(FrameLoop, EveryValueChangedHandsTheCurrentValueThenEachChangeSeenByAFrame) {
  int source = 1;
  std::vector<int> heard;
  auto sub = rx::EveryValueChanged(world, [&] { return source; }).Subscribe([&](int v) { heard.push_back(v); });
  world.Step(0.016f);
  // Overwritten before a frame looks at it, so 2 is never heard.
  source = 2;
  source = 3;
  world.Step(0.016f);
  world.Step(0.016f);
  EXPECT_EQ(heard, (std::vector<int>{1, 3}));
}

TEST_F(FrameLoop, UnderAHugeTimeScaleOrAHugeGameTimeAnIntervalTicksOnceAFrameAndTheFrameEnds) {
  // At scale 1e12 a 1/60 s frame spans about 1.7e10 s of game time, some 1.7e11 periods, so
  // walking through the due times one by one would hang the frame. Near 1e17 neighbouring doubles
  // lie 16 apart, so adding 0.1 changes nothing and a due time cannot move ahead.
  struct Case {
    const char* name;
    float scale;
    double startTime;
    int ticks;
  } cases[] = {
      {"scale 1e12", 1e12f, 0, 3},
      {"scale 1e20", 1e20f, 0, 3},
      {"game time where a period no longer moves it", 1, 1e17, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World w;
    w.GetClock().time = c.startTime;
    int n = 0;
    auto sub = rx::Interval(w, 0.1).Subscribe([&n](const rx::Unit&) { ++n; });
    w.GetClock().timeScale = c.scale;
    for (int i = 0; i < 3; ++i) w.Step(1.f / 60);
    EXPECT_EQ(n, c.ticks);
    EXPECT_TRUE(std::isfinite(w.GetClock().time));
  }
}

TEST_F(FrameLoop, SampleHandsTheLatestValueAtEachTickAndSkipsTicksWithNothingNew) {
  rx::ReactiveProperty<int> reading(0);
  std::vector<int> sampled;
  auto sub = reading.Sample(world, 0.1).Subscribe([&](int v) { sampled.push_back(v); });
  reading.SetValue(1);
  reading.SetValue(2);
  world.Step(0.1f);  // tick: 2
  world.Step(0.1f);  // tick, nothing new
  reading.SetValue(3);
  world.Step(0.05f);
  // Replaces 3 halfway to the beat, so 3 is never handed on.
  reading.SetValue(4);
  world.Step(0.05f);  // tick: 4
  EXPECT_EQ(sampled, (std::vector<int>{2, 4}));
}

TEST_F(FrameLoop, DelayInGameTimeHoldsEachValueAndStandsStillAtScaleZero) {
  rx::Subject<int> presses;
  std::vector<int> heard;
  auto sub = presses.Delay(world, 5).Subscribe([&](int v) { heard.push_back(v); });
  presses.OnNext(1);
  world.RunFor(2.f, 0.1f);
  presses.OnNext(2);
  world.GetClock().timeScale = 0;
  world.RunFor(10.f, 0.1f);
  EXPECT_TRUE(heard.empty());
  world.GetClock().timeScale = 1;
  // Value 1 was sent at game time 0 and is due at 5, value 2 was sent at 2 and is due at 7. Two
  // seconds had passed before the stop, so 3.05 more gets past 5 but not 7.
  world.RunFor(3.05f, 0.1f);
  EXPECT_EQ(heard, (std::vector<int>{1}));
  world.RunFor(2.f, 0.1f);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
}

// A long press: the delayed press fires after 5 s unless the release clears the bag first.
TEST_F(FrameLoop, ClearingTheBagDropsADelayedValueStillPending) {
  rx::Subject<int> down, up;
  rx::CompositeDisposable gesture;
  int fired = 0;
  down.Delay(world, 5).Subscribe([&](int) { ++fired; }).AddTo(gesture);
  up.Subscribe([&](int) { gesture.Clear(); }).AddTo(gesture);
  down.OnNext(1);
  world.RunFor(4.f, 0.1f);
  // At 4 s the delayed value is still a second away; clearing disposes its subscription along with
  // the one whose handler is running.
  up.OnNext(1);
  world.RunFor(2.f, 0.1f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(down.SubscriberCount() + up.SubscriberCount(), 0u);
}

TEST_F(FrameLoop, DelayOfZeroDeliversOnTheNextFrame) {
  rx::Subject<int> s;
  std::vector<int> heard;
  auto sub = s.Delay(world, 0).Subscribe([&](int v) { heard.push_back(v); });
  s.OnNext(7);
  EXPECT_TRUE(heard.empty());
  world.Step(0.016f);
  EXPECT_EQ(heard, (std::vector<int>{7}));
}

}  // namespace

// ---- idle frames: what the world is told about the streams' next due times

TEST_F(FrameLoop, TimersTellTheWorldWhenTheyAreDueAndTickOnTimeAfterTheSkippedFrames) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(world.QuietUntil(), inf) << "nothing subscribed";
  rx::ReactiveProperty<int> value(0);
  {
    auto sample = value.Sample(world, 0.25).Subscribe([](int) {});
    EXPECT_NEAR(world.QuietUntil(), 0.25, 1e-5) << "the value at subscription is handed on";
    world.RunFor(0.3f);
    EXPECT_EQ(world.QuietUntil(), inf) << "a sample with nothing new to hand on";
    value.SetValue(1);
    // Due at 0.5, not 0.25 after the new value set at about 0.3, so beats are counted from the
    // subscription.
    EXPECT_NEAR(world.QuietUntil(), 0.5, 1e-5) << "on the beat";
  }
  {
    auto every = Count(rx::EveryUpdate(world));
    // A stream that ticks every frame leaves no quiet time, so the answer is now.
    EXPECT_EQ(world.QuietUntil(), world.GetClock().realtime);
  }
  world.GetClock().timeScale = 0.5f;
  auto timer = Count(rx::Timer(world, 1.0));
  auto real = rx::Timer(world, 3.0, rx::TimeBase::Real).Subscribe([](const rx::Unit&) {});
  const double start = world.GetClock().realtime;
  EXPECT_NEAR(world.QuietUntil(), start + 2.0, 1e-5) << "one second of game time at half speed";
  // The host sleeps through the frames before it and steps one frame there.
  world.SkipTime(world.QuietUntil() + 0.001 - world.GetClock().realtime - 1.f / 60);
  EXPECT_EQ(ticks, 0);
  // The skip stops one frame short of 0.001 s past the due time, so this step lands just beyond
  // it.
  world.Step(1.f / 60);
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(world.QuietUntil(), start + 3.0, 1e-5) << "the real-time timer is next";
  world.GetClock().timeScale = 0;
  auto still = Count(rx::Timer(world, 1.0));
  timer.Dispose();
  real.Dispose();
  world.Step(1.f / 60);
  // Only a game-time timer is left and the scale is zero, so no real time can be named for it.
  EXPECT_EQ(world.QuietUntil(), inf) << "game time stands still";
}
