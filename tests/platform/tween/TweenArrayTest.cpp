// The manager's array of running tweens under stress: many tweens started from inside a pass
// or a kill, kills during a pass, handles after ended tweens are swept out, and setters of
// every kind (kept inline in the array or not).
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/tween/TweenFixture.h"

namespace tween::testing {
namespace {

constexpr int kMany = 100;  // enough to grow every container more than once

// Starts kMany tweens, each recording its index in `order` when it writes.
void StartMany(TweenManager& tweens, std::vector<int>& order) {
  for (int i = 0; i < kMany; ++i) tweens.Float(0, 1, 1, [&order, i](float) { order.push_back(i); });
}

std::vector<int> Indices() {
  std::vector<int> all(kMany);
  for (int i = 0; i < kMany; ++i) all[static_cast<std::size_t>(i)] = i;
  return all;
}

TEST_F(TweenTest, TweensStartedFromASetterOrUpdateDuringAPassFirstMoveOnTheNextFrameInStartOrder) {
  std::vector<int> order;
  float value = 0;
  int updates = 0;
  // Its first frame takes the slow step, which reads the tween's state after each call.
  tweens
      .Float(0, 10, 1,
             [&](float v) {
               value = v;
               if (order.empty() && updates == 0) StartMany(tweens, order);
             })
      .SetEase(ease::Linear)
      .OnUpdate([&] {
        if (++updates == 1) StartMany(tweens, order);
      });
  world.Step(0.25f);
  EXPECT_TRUE(order.empty());
  EXPECT_FLOAT_EQ(value, 2.5f);
  world.Step(0.25f);
  std::vector<int> twice = Indices();
  twice.insert(twice.end(), twice.begin(), twice.end());
  EXPECT_EQ(order, twice);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(tweens.ActiveCount(), 1u + 2u * kMany);
}

TEST_F(TweenTest, ABeginThatStartsManyTweensIsSafeInAPassAndInAKillBeforeTheFirstFrame) {
  for (const bool killFirst : {true, false}) {  // killing first, while nothing has grown yet
    SCOPED_TRACE(killFirst);
    tweens.KillAll();
    std::vector<int> order;
    float written = -1;
    TweenHandle h = tweens.Custom(1, [&]() -> Tween::Writer {
      StartMany(tweens, order);
      return [&written](float k) { written = k; };
    });
    if (killFirst) {
      h.Kill(true);
      EXPECT_EQ(written, 1);
    }
    world.Step(kFrame);
    EXPECT_EQ(order, killFirst ? Indices() : std::vector<int>{});
    EXPECT_EQ(written, killFirst ? 1.f : ease::OutQuad(kFrame));
    EXPECT_EQ(h.IsActive(), !killFirst);
  }
}

TEST_F(TweenTest, KillsDuringAPassAndTheSweepAfterItLeaveEveryOtherTweenAndHandleItsOwn) {
  std::array<float, 3> values{};
  struct Counted {
    float value = 0;
    int writes = 0;
  } last;
  std::array<TweenHandle, 4> h;
  for (std::size_t i = 0; i < 3; ++i)
    h[i] =
        tweens.Float(0, static_cast<float>(i + 1), 1, [&values, i](float v) { values[i] = v; }).SetEase(ease::Linear);
  // Kept inline with its count, which must survive the record being moved by the sweep.
  h[3] = tweens.Float(0, 4, 1, [&last, n = 0](float v) mutable { last = {v, ++n}; }).SetEase(ease::Linear);
  // On the second frame, tween 1 kills the tween before it (already moved this frame) and the
  // one after it (not yet moved).
  int frame = 0;
  h[1].OnUpdate([&] {
    if (++frame == 2) {
      h[0].Kill();
      h[2].Kill();
    }
  });
  Frames(2, 0.1f);
  EXPECT_FLOAT_EQ(values[0], 0.2f);
  EXPECT_FLOAT_EQ(values[2], 0.3f);  // still at its first frame's value
  EXPECT_FALSE(h[0].IsActive());
  EXPECT_FALSE(h[2].IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 2u);

  Frames(1, 0.1f);  // swept after the last pass: tweens 1 and 3 now sit in other slots
  EXPECT_FLOAT_EQ(values[1], 0.6f);
  EXPECT_FLOAT_EQ(last.value, 1.2f);
  EXPECT_EQ(last.writes, 3);
  h[1].Pause();
  h[3].SetEase(ease::OutQuad);
  Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(values[1], 0.6f);
  EXPECT_FLOAT_EQ(last.value, 4 * ease::OutQuad(0.4f));
  h[3].Kill(true);
  EXPECT_EQ(last.value, 4);
  EXPECT_TRUE(h[1].IsActive());
  EXPECT_FALSE(h[1].IsPlaying());
  EXPECT_EQ(last.writes, 5);
  h[0].Kill(true);  // swept long ago: nothing
  EXPECT_FLOAT_EQ(values[0], 0.2f);
}

TEST_F(TweenTest, ASetterThrowingInMidCourseEndsOnlyItsTween) {
  engine::LogCapture log;
  float other = 0;
  int frames = 0;
  tweens
      .Float(0, 1, 1,
             [&frames](float) {
               if (++frames == 3) throw std::runtime_error("late");
             })
      .SetId("late");
  tweens.Float(0, 1, 0.5f, [&](float v) { other = v; });
  world.RunFor(0.5f);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "tween \"late\" stopped by an exception: late"));
  EXPECT_EQ(frames, 3);
  EXPECT_FALSE(tweens.IsTweening("late"));
  EXPECT_EQ(other, 1);
}

float functionTarget = 0;
void WriteFunctionTarget(float v) { functionTarget = v; }

TEST_F(TweenTest, SettersOfEveryKindHearEachValue) {
  float value = 0;
  const std::string label = "a label long enough to live on the heap, beyond any small buffer";
  const std::array<float, 8> wide{};
  struct Case {
    const char* name;
    std::function<TweenHandle()> start;
    const float* written;
  };
  const std::vector<Case> cases{
      {"small lambda", [&] { return tweens.Float(0, 2, 1, [&value](float v) { value = v; }); }, &value},
      {"wide lambda", [&] { return tweens.Float(0, 2, 1, [&value, wide](float v) { value = v + wide[7]; }); }, &value},
      {"lambda owning a string",
       [&] {
         return tweens.Float(0, 2, 1, [&value, label](float v) { value = v + static_cast<float>(label.empty()); });
       },
       &value},
      {"std::function", [&] { return tweens.Float(0, 2, 1, std::function<void(float)>([&](float v) { value = v; })); },
       &value},
      {"function pointer", [&] { return tweens.Float(0, 2, 1, &WriteFunctionTarget); }, &functionTarget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = functionTarget = 0;
    bool done = false;
    c.start().SetEase(ease::Linear).OnComplete([&] { done = true; });
    world.RunFor(0.5f);
    EXPECT_NEAR(*c.written, 1, 1e-4);
    world.RunFor(0.5f);
    EXPECT_EQ(*c.written, 2);
    EXPECT_TRUE(done);
  }
  // Empty setters write nothing and still complete.
  int completions = 0;
  tweens.Float(0, 1, 0.1f, std::function<void(float)>()).OnComplete([&] { ++completions; });
  tweens.Float(0, 1, 0.1f, static_cast<void (*)(float)>(nullptr)).OnComplete([&] { ++completions; });
  world.RunFor(0.1f);
  EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace tween::testing
