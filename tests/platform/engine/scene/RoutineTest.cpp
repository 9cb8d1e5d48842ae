// Timed routines: first step at once, game-time and real-time waits, next frame, until, end
// of frame, stopping by name, and ending on deactivation or destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/scene/World.h"

using namespace engine;

namespace {

// Each routine writes to the log around its waits, so the order of the entries shows when it was
// resumed.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  bool flag = false;
  // Off by default, so "late" entries appear just in the tests that compare against OnLateUpdate.
  bool logLate = false;

  // The tag is taken by value so that the coroutine keeps its own copy; a reference to the
  // caller's temporary would dangle after the first wait.
  Routine Waits(float seconds, std::string tag) {
    log.push_back(tag + ":begin");
    co_await Wait(seconds);
    log.push_back(tag + ":end");
  }
  Routine WaitsReal(float seconds) {
    log.push_back("real:begin");
    co_await WaitRealtime(seconds);
    log.push_back("real:end");
  }
  // Logs n entries and waits once more after the last, so Frames(2) logs frame0 at once and frame1
  // a frame later.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("frame" + std::to_string(i));
      co_await NextFrame{};
    }
  }
  Routine WaitsForFlag() {
    // The condition reads a member through this, so the routine must not outlive its component.
    co_await Until([this] { return flag; });
    log.push_back("flag");
  }
  Routine EndsFrame() {
    co_await EndOfFrame{};
    log.push_back("endOfFrame");
  }
  Routine StopsItself() {
    log.push_back("before");
    // This runs within StartRoutine, as part of the first step, so the name must already be known
    // there. The body goes on to the next co_await and is not resumed after it.
    StopRoutine("self");
    co_await NextFrame{};
    log.push_back("never");
  }
  Routine DeactivatesOwner() {
    Owner().SetActive(false);
    co_await NextFrame{};
    log.push_back("never");
  }
  void OnLateUpdate() override {
    if (logLate) log.push_back("late");
  }
};

struct RoutineTest : ::testing::Test {
  World world;
  // Refers to a component that the world owns, so it must stay declared after world.
  Runner& runner = world.CreateObject("runner").AddComponent<Runner>();
  void SetUp() override {
    // A frame of zero length gets the runner's start out of the way without moving the clock.
    world.Step(0.f);
    runner.log.clear();
  }
};

using Log = std::vector<std::string>;

TEST_F(RoutineTest, FirstStepRunsAtOnceAndAWaitEndsOnTheFrameItsTimeIsReached) {
  runner.StartRoutine("w", runner.Waits(0.1f, "w"));
  EXPECT_EQ(runner.log, (Log{"w:begin"}));
  runner.log.clear();
  // Six frames reach 0.096 s, just short of the 0.1 s wait; the seventh reaches 0.112 s and ends
  // it.
  for (int i = 0; i < 6; ++i) world.Step(0.016f);  // 0.096 s
  EXPECT_TRUE(runner.IsRoutineRunning("w"));
  world.Step(0.016f);  // 0.112 s
  EXPECT_FALSE(runner.IsRoutineRunning("w"));
  EXPECT_EQ(runner.log.back(), "w:end");
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsRun) {
  world.GetClock().timeScale = 0;
  runner.StartRoutine(runner.Waits(0.05f, "game"));
  runner.StartRoutine(runner.WaitsReal(0.05f));
  world.RunFor(1.0f);
  // A full second passed in real time, yet the game-time wait of 0.05 s has not moved.
  EXPECT_EQ(runner.log, (Log{"game:begin", "real:begin", "real:end"}));
  world.GetClock().timeScale = 1;
  world.RunFor(0.1f);
  EXPECT_NE(std::find(runner.log.begin(), runner.log.end(), "game:end"), runner.log.end());
}

TEST_F(RoutineTest, AZeroWaitAndNextFrameResumeOnTheFollowingFrameNotAtOnce) {
  runner.logLate = true;
  runner.StartRoutine(runner.Waits(0.f, "zero"));
  runner.StartRoutine(runner.Frames(2));
  EXPECT_EQ(runner.log, (Log{"zero:begin", "frame0"}));
  world.Step(0.016f);
  // Both routines resume in the order they were started, and before OnLateUpdate of the same
  // frame.
  EXPECT_EQ(runner.log, (Log{"zero:begin", "frame0", "zero:end", "frame1", "late"}));
}

TEST_F(RoutineTest, UntilResumesOnceTheConditionHoldsAndEndOfFrameRunsAfterLateUpdate) {
  runner.logLate = true;
  runner.StartRoutine(runner.WaitsForFlag());
  world.Step(0.016f);
  EXPECT_EQ(runner.log, (Log{"late"}));
  runner.flag = true;
  runner.StartRoutine(runner.EndsFrame());
  world.Step(0.016f);
  // In the second frame the condition is met before the late update, while the end-of-frame wait
  // resumes after it.
  EXPECT_EQ(runner.log, (Log{"late", "flag", "late", "endOfFrame"}));
}

TEST_F(RoutineTest, StoppingANameStopsEveryInstanceOfItAndNoOther) {
  runner.StartRoutine("a", runner.Waits(0.05f, "a1"));
  runner.StartRoutine("a", runner.Waits(0.05f, "a2"));
  runner.StartRoutine("b", runner.Waits(0.05f, "b"));
  // Both routines named "a" are stopped by the one call, and their ends must never be logged,
  // although the time runs past 0.05 s.
  runner.StopRoutine("a");
  EXPECT_FALSE(runner.IsRoutineRunning("a"));
  world.RunFor(0.1f);
  EXPECT_NE(std::find(runner.log.begin(), runner.log.end(), "b:end"), runner.log.end());
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "a1:end"), 0);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "a2:end"), 0);
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDeactivateItsOwnObject) {
  runner.StartRoutine("self", runner.StopsItself());
  runner.StartRoutine(runner.DeactivatesOwner());
  world.RunFor(0.1f);
  // Neither "never" entry shows up, though several frames have run since.
  EXPECT_EQ(runner.log, (Log{"before"}));
  EXPECT_FALSE(runner.IsRoutineRunning("self"));
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutinesAndAnInactiveComponentStartsNone) {
  runner.StartRoutine("w", runner.Waits(0.05f, "w"));
  runner.Owner().SetActive(false);
  EXPECT_FALSE(runner.IsRoutineRunning("w"));
  // The component is inactive here, so the call must be ignored and leave no routine under the
  // name.
  runner.StartRoutine("w", runner.Waits(0.05f, "ignored"));
  EXPECT_FALSE(runner.IsRoutineRunning("w"));
  runner.Owner().SetActive(true);
  world.RunFor(0.1f);
  // Activating the object again does not revive the routine that its deactivation ended.
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "w:end"), 0);

  runner.StartRoutine("w", runner.Waits(0.05f, "w2"));
  runner.Owner().Destroy();
  world.RunFor(0.1f);  // must not touch the freed component
}

}  // namespace
