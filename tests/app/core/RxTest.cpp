// Timer streams: game time, the time scale, the next-frame rule, component-bound cut-off and
// intervals.
#include <gtest/gtest.h>

#include "app/core/Rx.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

// Steps an engine world by hand and counts the ticks that timer streams deliver. The fixture holds
// the world, a counter and the callback that raises it; a test subscribes that callback, moves
// time on with Step or RunFor and compares the count. A derived fixture adds an object with a
// component, so that timers can be tied to that component being active and alive.
class RxTimers : public ::testing::Test {
 protected:
  engine::World world;
  int ticks = 0;
  std::function<void(const rx::Unit&)> count = [this](const rx::Unit&) { ++ticks; };
};

TEST_F(RxTimers, TimerTicksOnceInTheFirstFrameAfterItsDueTime) {
  // The steps bring game time to 0.05, 0.09 and 0.11 s, so the third frame is the first one past
  // the due time of 0.1 s. The further second shows that the stream does not repeat.
  auto sub = Rx::Timer(0.1).Subscribe(count);
  world.Step(0.05f);
  EXPECT_EQ(ticks, 0);
  world.Step(0.04f);
  EXPECT_EQ(ticks, 0);
  world.Step(0.02f);
  EXPECT_EQ(ticks, 1);
  world.RunFor(1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(RxTimers, ZeroDueTimeTicksNextFrameNotAtOnce) {
  auto sub = Rx::Timer(0).Subscribe(count);
  EXPECT_EQ(ticks, 0);
  world.Step(0.016f);
  EXPECT_EQ(ticks, 1);
}

TEST_F(RxTimers, GameTimeStandsStillAtScaleZeroRealTimeDoesNot) {
  // At scale 0 the whole second adds nothing to game time, so only the real-time timer comes due.
  // Once the scale is 1 again, game time reaches 0.15 s and then 0.25 s, on either side of the due
  // time of 0.2 s.
  world.GetClock().timeScale = 0;
  auto game = Rx::Timer(0.2).Subscribe(count);
  int realTicks = 0;
  auto real = Rx::Timer(0.2, rx::TimeBase::Real).Subscribe([&](const rx::Unit&) { ++realTicks; });
  world.RunFor(1);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(realTicks, 1);
  world.GetClock().timeScale = 1;
  world.RunFor(0.15f);
  EXPECT_EQ(ticks, 0);
  world.RunFor(0.1f);
  EXPECT_EQ(ticks, 1);
}

TEST_F(RxTimers, IntervalTicksEveryPeriodUntilDisposed) {
  auto sub = Rx::Interval(0.25).Subscribe(count);
  // Ticks fall due at 0.25, 0.5, 0.75 and 1.0 s. Stopping at 0.2 s and 1.05 s keeps a step's
  // margin from a due time, so rounding in the summed steps cannot change the count.
  world.RunFor(0.2f, 0.05f);
  EXPECT_EQ(ticks, 0);
  world.RunFor(0.85f, 0.05f);  // 1.05 s in
  EXPECT_EQ(ticks, 4);
  sub.Dispose();
  world.RunFor(1, 0.05f);
  EXPECT_EQ(ticks, 4);
}

class RxBoundTimer : public RxTimers {
 protected:
  // Members are built in declaration order after the base class, so the world exists before the
  // object and the object before its component.
  engine::SceneObject& object = world.CreateObject("popup");
  engine::Component& owner = object.AddComponent<engine::Component>();
};

TEST_F(RxBoundTimer, TicksWhileItsComponentStaysActive) {
  auto sub = Rx::Timer(0.1, owner).Subscribe(count);
  world.RunFor(0.2f);
  EXPECT_EQ(ticks, 1);
  object.SetActive(false);  // after the tick the component's listeners are gone
  object.SetActive(true);
  world.RunFor(0.2f);
  EXPECT_EQ(ticks, 1);
}

TEST_F(RxBoundTimer, DeactivationBeforeTheTickCutsItOffForGood) {
  auto sub = Rx::Timer(0.1, owner).Subscribe(count);
  world.Step(0.05f);
  // Both switches happen between two frames at 0.05 s, before the timer is due. Being active again
  // by the due time does not help, because the deactivation itself ended the subscription.
  object.SetActive(false);
  object.SetActive(true);
  world.RunFor(0.5f);
  EXPECT_EQ(ticks, 0);
}

TEST_F(RxBoundTimer, DestructionCutsItOffAndLaterSubscriptionsGetNothing) {
  auto first = Rx::Timer(0.1, owner).Subscribe(count);
  // This stream is built while the component is alive but subscribed to only after the component
  // has gone, which is a different path from the first timer, whose subscription is cut off.
  const auto timer = Rx::Timer(0.1, owner);
  object.Destroy();
  world.Step(0.016f);
  auto late = timer.Subscribe(count);
  world.RunFor(0.5f);
  EXPECT_EQ(ticks, 0);
  first.Dispose();  // the component is gone: disposing must not reach it
}

// Wires its timer before it is first activated.
class EarlyWirer : public engine::Component {
 public:
  int ticks = 0;
  rx::Subscription timer;

 protected:
  void OnCreate() override {
    timer = Rx::Timer(0.1, *this).Subscribe([this](const rx::Unit&) { ++ticks; });
  }
};

TEST_F(RxBoundTimer, ATimerMadeAtCreationTicksOnceTheComponentIsActive) {
  EarlyWirer* early = nullptr;
  {
    // The scope has to close before time runs, since the component is activated only then. The
    // pointer is declared outside it so that the count can be read afterwards.
    engine::World::BuildScope scope(world);
    early = &world.CreateObject("early").AddComponent<EarlyWirer>();
  }
  world.RunFor(0.2f);
  EXPECT_EQ(early->ticks, 1);
}

TEST_F(RxBoundTimer, DisposingFirstLeavesTheComponentAlone) {
  auto sub = Rx::Timer(0.1, owner).Subscribe(count);
  sub.Dispose();
  // The deactivation comes after the disposal, so the component must cope with a listener that has
  // already left. The run then passes the due time of 0.1 s.
  object.SetActive(false);
  world.RunFor(0.3f);
  EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace app
