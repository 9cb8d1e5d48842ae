// Tween timing, kill and complete, pause, ids, order of writes, re-entrant callbacks, targets
// and delayed calls, on a world stepped by exact frames.
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/CaseName.h"
#include "platform/engine/core/Log.h"
#include "platform/tween/TweenFixture.h"

namespace tween::testing {
namespace {

using engine::Vec3;

// Takes only the parameter from WithParamInterface, since TweenTest already derives from
// ::testing::Test; TestWithParam would bring in a second Test base. The parameter is the length of
// one frame in seconds.
class EndTiming : public TweenTest, public ::testing::WithParamInterface<float> {};

TEST_P(EndTiming, ReachesItsEndValueExactlyAtItsDurationAndCompletesOnce) {
  const float step = GetParam();
  // Rounded, not truncated, because the float quotient can land just under a whole number and lose
  // a frame. The steps listed below give 18, 3, 6, 15 and 1 frames.
  const int frames = static_cast<int>(std::lround(0.3f / step));
  float value = 0;
  int completions = 0;
  tweens.Float(0.1f, 0.7f, 0.3f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
  // One frame short of the end. With the 0.3 s step this runs no frame at all, so the two checks
  // after it then see the initial values.
  Frames(frames - 1, step);
  EXPECT_LT(value, 0.7f);
  EXPECT_EQ(completions, 0);
  Frames(1, step);
  // Exact on purpose: the last write has to be the end value itself, not 0.1 plus a rounded share
  // of 0.6.
  EXPECT_EQ(value, 0.7f);
  EXPECT_EQ(completions, 1);
  Frames(10, step);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, EndTiming, ::testing::Values(kFrame, 0.1f, 0.05f, 0.02f, 0.3f),
                         [](const ::testing::TestParamInfo<float>& p) {
                           // Works in tenths of a millisecond before dividing, so 1/60 s becomes
                           // 166.67, rounds to 167 and is named 16.7 ms. Each step has to give a
                           // different name, as gtest refuses duplicates in one suite.
                           return "Step" + casename::Number(std::round(p.param * 1e4) / 10) + "ms";
                         });

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSetEaseChangesIt) {
  float outQuad = 0, linear = 0, outBack = 0;
  tweens.Float(0, 1, 1, [&](float v) { outQuad = v; });
  tweens.Float(0, 1, 1, [&](float v) { linear = v; }).SetEase(ease::Linear);
  tweens.Float(0, 1, 1, [&](float v) { outBack = v; }).SetEase(Ease::OutBack);
  // A single half-second frame puts all three tweens at exactly half their duration. Out-quad then
  // gives 1 - (1 - 0.5)² = 0.75, where linear gives 0.5.
  world.Step(0.5f);
  EXPECT_FLOAT_EQ(outQuad, 0.75f);
  EXPECT_FLOAT_EQ(linear, 0.5f);
  EXPECT_FLOAT_EQ(outBack, ease::OutBack(0.5f));
}

TEST_F(TweenTest, ZeroDurationEndsOnItsFirstFrame) {
  float value = 0;
  bool done = false;
  tweens.Float(0, 5, 0, [&](float v) { value = v; }).OnComplete([&] { done = true; });
  EXPECT_FALSE(done);  // nothing happens before a frame
  world.Step(kFrame);
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, KillLeavesTheValueWhereItIsKillWithCompleteJumpsToTheEnd) {
  // Both passes share one world. That works because the first pass's tween has ended before the
  // second starts its own.
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    float value = 0;
    int completions = 0;
    TweenHandle h =
        tweens.Float(0, 10, 1, [&](float v) { value = v; }).SetEase(ease::Linear).OnComplete([&] { ++completions; });
    world.Step(0.25f);
    h.Kill(complete);
    // A quarter of the way from 0 to 10 on a linear ease is 2.5; completing writes 10 at once,
    // inside Kill, with no frame in between.
    EXPECT_FLOAT_EQ(value, complete ? 10.f : 2.5f);
    EXPECT_EQ(completions, complete ? 1 : 0);
    EXPECT_FALSE(h.IsActive());
    // Sixty frames outlast the 0.75 s that were left, so a tween still alive would have moved the
    // value to 10 and completed here.
    Frames(60);
    EXPECT_FLOAT_EQ(value, complete ? 10.f : 2.5f);
    EXPECT_EQ(completions, complete ? 1 : 0);
    h.Kill(true);  // already ended: nothing
    EXPECT_EQ(completions, complete ? 1 : 0);
  }
}

TEST_F(TweenTest, KillWithCompleteBeforeTheDelayEndsStillReadsTheStartAndLandsAtTheEnd) {
  float value = 3;
  int completions = 0;
  TweenHandle h =
      tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 8.f, 1.f).SetDelay(0.5f).OnComplete([&] {
        ++completions;
      });
  // Ends 0.1 s into the 0.5 s delay, so the setter has not run and the value is still its own 3.
  // Kill(true) then skips the rest of the delay as well as the whole duration.
  world.Step(0.1f);
  EXPECT_EQ(value, 3);
  h.Kill(true);
  EXPECT_EQ(value, 8);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweensOnOneValueAllWriteEachFrameInStartOrder) {
  float value = 0;
  std::vector<int> writers;
  // The index is captured by copy because the setters run after the loop variable is gone;
  // everything else is captured by reference.
  for (int i = 0; i < 3; ++i)
    tweens.Float(0, static_cast<float>(10 * (i + 1)), 0.3f, [&, i](float v) {
      value = v;
      writers.push_back(i);
    });
  world.Step(kFrame);
  EXPECT_EQ(writers, (std::vector<int>{0, 1, 2}));
  // With the frame above this makes 18 frames, the full 0.3 s, so each of the three tweens has
  // written 18 times, the last time with its end value.
  Frames(17);
  EXPECT_EQ(writers.size(), 3u * 18u);
  EXPECT_EQ(value, 30);  // the last started writes last
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroWhileRealTimeRuns) {
  world.GetClock().timeScale = 0;
  float game = 0, real = 0;
  bool gameCall = false, realCall = false;
  tweens.Float(0, 1, 0.3f, [&](float v) { game = v; });
  tweens.Float(0, 1, 0.3f, [&](float v) { real = v; }).SetUpdate(true);
  tweens.DelayedCall(0.3f, [&] { gameCall = true; });
  tweens.DelayedCall(0.3f, [&] { realCall = true; }).SetUpdate(true);
  // RunFor counts unscaled time: a full second passes here although the game clock stands still,
  // which is enough for both 0.3 s real-time items to end.
  world.RunFor(1);
  EXPECT_EQ(game, 0);
  EXPECT_FALSE(gameCall);
  EXPECT_EQ(real, 1);
  EXPECT_TRUE(realCall);
  world.GetClock().timeScale = 1;
  // The game-time pair needs its whole 0.3 s from here, as none of it was used up while the scale
  // was zero.
  world.RunFor(0.3f);
  EXPECT_EQ(game, 1);
  EXPECT_TRUE(gameCall);
}

TEST_F(TweenTest, TimeScaleStretchesGameTimeTweens) {
  world.GetClock().timeScale = 0.5f;
  bool done = false;
  tweens.DelayedCall(0.3f, [&] { done = true; });
  // Half a second at half speed is 0.25 s of game time, short of the 0.3 s delay. The next run
  // brings it to 0.6 s real, 0.3 s game; the extra half frame keeps rounding from stopping it
  // early.
  world.RunFor(0.5f);
  EXPECT_FALSE(done);
  world.RunFor(0.1f + kFrame / 2);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, PausedTweensHoldStillAndResumeWithTheirRemainingTime) {
  float byHandle = 0, byId = 0;
  TweenHandle h = tweens.Float(0, 1, 0.3f, [&](float v) { byHandle = v; }).SetEase(ease::Linear);
  tweens.Float(0, 1, 0.3f, [&](float v) { byId = v; }).SetEase(ease::Linear).SetId("slide");
  world.RunFor(0.1f);
  h.Pause();
  EXPECT_EQ(tweens.Pause("slide"), 1);
  const float heldA = byHandle, heldB = byId;
  // Far longer than the 0.2 s both tweens have left, so a pause that only hid the writes while
  // time ran on would show up after resuming.
  world.RunFor(1);
  EXPECT_EQ(byHandle, heldA);
  EXPECT_EQ(byId, heldB);
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(tweens.IsTweening("slide"));
  // The second argument narrows the question to tweens that are playing; a paused one still counts
  // as tweening without it.
  EXPECT_FALSE(tweens.IsTweening("slide", true));
  h.Play();
  EXPECT_EQ(tweens.Play("slide"), 1);
  // 0.1 s was used before the pause, so 0.2 s remain: one frame less leaves both unfinished, and
  // the next frame ends them.
  world.RunFor(0.2f - kFrame);
  EXPECT_LT(byHandle, 1);
  world.Step(kFrame);
  EXPECT_EQ(byHandle, 1);
  EXPECT_EQ(byId, 1);
}

TEST_F(TweenTest, IdsGroupTweensForKillAndQueries) {
  float a = 0, b = 0, other = 0;
  int completions = 0;
  tweens.Float(0, 1, 1, [&](float v) { a = v; }).SetId("drag").OnComplete([&] { ++completions; });
  tweens.Float(0, 2, 1, [&](float v) { b = v; }).SetId("drag").OnComplete([&] { ++completions; });
  // The id begins with "drag" to show that ids are compared whole, not by prefix: killing "drag"
  // has to report two and leave this one running.
  tweens.Float(0, 3, 1, [&](float v) { other = v; }).SetId("dragon");
  world.Step(0.5f);
  EXPECT_TRUE(tweens.IsTweening("drag"));
  EXPECT_EQ(tweens.Kill("drag", true), 2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(tweens.IsTweening("drag"));
  EXPECT_TRUE(tweens.IsTweening("dragon"));
  EXPECT_EQ(tweens.Kill("drag"), 0);
  EXPECT_EQ(tweens.KillAll(), 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayWaitsOnTheTweensClockAndTheStartValueIsReadWhenItEnds) {
  float value = 0;
  tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 10.f, 0.3f).SetDelay(0.2f);
  world.RunFor(0.1f);
  // Written halfway through the 0.2 s delay. Had the start been read when the tween was made, its
  // first write would pull the value back towards 0.
  value = 4;  // moved by someone else during the delay
  world.RunFor(0.1f);
  EXPECT_EQ(value, 4);
  world.RunFor(0.3f - kFrame);
  EXPECT_GT(value, 4);
  EXPECT_LT(value, 10);
  world.Step(kFrame);
  EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, ATweenStartedFromACompletionCallbackRunsFromTheNextFrame) {
  float second = 0;
  bool secondDone = false;
  tweens.DelayedCall(
      0.1f, [&] { tweens.Float(0, 1, 0.2f, [&](float v) { second = v; }).OnComplete([&] { secondDone = true; }); });
  // The delayed call fires in the last of these frames. The tween it starts must not move in that
  // same frame, and its full 0.2 s is counted from the next one.
  world.RunFor(0.1f);
  EXPECT_EQ(second, 0);
  world.RunFor(0.2f - kFrame);
  EXPECT_FALSE(secondDone);
  world.Step(kFrame);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(secondDone);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
  float later = 0;
  int completions = 0;
  // Declared before the tween is made so that the callbacks can capture the handle by reference;
  // they see the assigned tween when they run.
  TweenHandle self;
  self = tweens.Float(0, 1, 1, [](float) {}).OnUpdate([&] { self.Kill(true); }).OnComplete([&] {
    ++completions;
    self.Kill(true);  // again, from its own completion
  });
  // Tweens run in start order, so in the one frame below this writes first, the delayed call after
  // it kills it, and the last call then kills everything, itself included, from inside its own
  // callback.
  TweenHandle victim = tweens.Float(0, 1, 1, [&](float v) { later = v; });
  tweens.DelayedCall(0, [&] { victim.Kill(); });
  TweenHandle killer = tweens.DelayedCall(0, [&] { tweens.KillAll(true); });
  world.Step(kFrame);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(later, ease::OutQuad(kFrame));  // wrote once before the call after it killed it
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_FALSE(killer.IsActive());
}

TEST_F(TweenTest, ATweenCreatedDuringAFrameFirstMovesOnTheNextFrame) {
  float value = 0;
  engine::Connection hook = world.AddFrameHook(engine::FramePhase::Early, [&] {
    // The frame count guard starts one tween only; without it the hook would add another each
    // frame and the value would never settle.
    if (world.GetClock().frameCount == 1) tweens.Float(0, 1, 0.3f, [&](float v) { value = v; });
  });
  world.Step(kFrame);
  EXPECT_EQ(value, 0);
  world.RunFor(0.3f - kFrame);
  EXPECT_LT(value, 1);
  world.Step(kFrame);
  EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweensQuietly) {
  engine::SceneObject& object = world.CreateObject("lid");
  int calls = 0;
  TweenHandle h =
      tweens.Float(0, 1, 1, [&](float) { ++calls; }).SetTarget(object).OnUpdate([&] { ++calls; }).OnComplete([&] {
        ++calls;
      });
  world.Step(kFrame);
  EXPECT_EQ(calls, 2);
  object.Destroy();
  world.Step(kFrame);  // destruction happens at the end of this frame; the tween still writes
  // Clears the writes made while the object was still alive, so that what is counted from here on
  // comes after its destruction, including anything Kill(true) might call.
  calls = 0;
  world.RunFor(2);
  h.Kill(true);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

struct Gauge : engine::Component {
  float fill = 0;
};

// The getter and setter hold a reference to the component, so a write after it is freed would
// touch dead memory. No SetTarget is called here: PropertyOf itself has to tie the tween to the
// component.
TEST_F(TweenTest, APropertyTweenOfAComponentStopsWhenTheComponentIsDestroyed) {
  engine::SceneObject& object = world.CreateObject("bar");
  Gauge& gauge = object.AddComponent<Gauge>();
  bool completed = false;
  PropertyOf<float>(
      gauge, [&gauge] { return gauge.fill; }, [&gauge](float f) { gauge.fill = f; }, 1.f, 0.5f)
      .SetEase(ease::Linear)
      .OnComplete([&] { completed = true; });
  world.RunFor(0.25f);
  EXPECT_FLOAT_EQ(gauge.fill, 0.5f);
  world.Destroy(gauge);
  world.RunFor(1);  // the component is freed at the end of the first of these frames
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  // Only the component is gone; the object it sat on lives on and can still be asked.
  EXPECT_EQ(object.GetComponent<Gauge>(), nullptr);
}

TEST_F(TweenTest, AnExceptionFromACallbackEndsThatTweenWithALogLineAndOthersGoOn) {
  // Created before the frames run, so the line logged when the setter throws is captured.
  engine::LogCapture log;
  float other = 0;
  tweens.Float(0, 1, 1, [](float) { throw std::runtime_error("boom"); }).SetId("bad");
  tweens.Float(0, 1, 0.1f, [&](float v) { other = v; });
  world.RunFor(0.1f);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "tween \"bad\" stopped by an exception: boom"));
  EXPECT_FALSE(tweens.IsTweening("bad"));
  EXPECT_EQ(other, 1);
}

TEST_F(TweenTest, LerpsVectorsAndColours) {
  Vec3 v{};
  engine::Color c{};
  tweens.Value<Vec3>({0, 0, 0}, {2, 4, 6}, 1, [&](Vec3 x) { v = x; }).SetEase(ease::Linear);
  tweens.Value<engine::Color>(engine::Color::Clear(), engine::Color::White(), 1, [&](engine::Color x) { c = x; })
      .SetEase(ease::Linear);
  world.Step(0.5f);
  // Every component is interpolated on its own, alpha included, so the colour below is half in all
  // four.
  EXPECT_EQ(v, Vec3(1, 2, 3));
  EXPECT_EQ(c, (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

// Uses no fixture, because the world has to be destroyed while the handle is still in scope.
TEST(TweenHandleLifetime, IsSafeWhenEmptyAndAfterItsWorldIsGone) {
  TweenHandle empty;
  EXPECT_FALSE(empty.IsActive());
  // Each setter has to hand back a usable handle even when empty, or the chain would break before
  // Kill.
  empty.SetId("x").SetEase(ease::Linear).Kill(true);
  TweenHandle h;
  {
    engine::World world;
    h = world.Service<TweenManager>().Float(0, 1, 1, [](float) {});
    EXPECT_TRUE(h.IsPlaying());
  }
  EXPECT_FALSE(h.IsActive());
  h.Pause();
  h.Kill(true);
}

TEST_F(TweenTest, AWaitingOrRunningTweenNeedsEveryFrameAndTheWorldIdlesOnceItEnded) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(world.QuietUntil(), inf);
  float value = 0;
  tweens.Float(0, 1, 0.5f, [&](float v) { value = v; }).SetDelay(0.25f);
  // Delay and duration add up to 0.75 s, which is 45 frames. Before each one, a quiet time equal
  // to the present means the next frame is needed at once, during the delay as well.
  for (int frame = 0; frame < 45; ++frame) {
    EXPECT_EQ(world.QuietUntil(), world.GetClock().realtime) << "frame " << frame;
    world.Step(1.f / 60);
  }
  EXPECT_EQ(value, 1.f);
  world.Step(1.f / 60);
  EXPECT_EQ(world.QuietUntil(), inf);
}

TEST_F(TweenTest, AtTimeScaleZeroOnlyRealTimeTweensNeedFramesAndPausedOnesNeverDo) {
  const double inf = std::numeric_limits<double>::infinity();
  float game = 0, real = 0;
  TweenHandle onGame = tweens.Float(0, 1, 1, [&](float v) { game = v; });
  world.Step(1.f / 60);  // started
  world.GetClock().timeScale = 0;
  // Infinity means that no frame is needed, although the tween is still active: its clock does not
  // move.
  EXPECT_EQ(world.QuietUntil(), inf) << "a game-time tween stands still";
  TweenHandle onReal = tweens.Float(0, 1, 1, [&](float v) { real = v; }).SetUpdate(true);
  world.Step(1.f / 60);
  EXPECT_EQ(world.QuietUntil(), world.GetClock().realtime) << "real time runs on";
  onReal.Pause();
  EXPECT_EQ(world.QuietUntil(), inf);
  // The real-time tween is paused by now, so only the game-time one can ask for frames again;
  // pausing it too brings back infinity.
  world.GetClock().timeScale = 1;
  EXPECT_EQ(world.QuietUntil(), world.GetClock().realtime) << "game time runs again";
  onGame.Pause();
  EXPECT_EQ(world.QuietUntil(), inf);
  EXPECT_GT(game, 0.f);
  EXPECT_GT(real, 0.f);
}

}  // namespace
}  // namespace tween::testing
