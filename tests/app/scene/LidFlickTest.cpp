// Flicks of the lid as people make them, through the event system and the frame loop: quick
// swipes of a mouse or a finger at 60 Hz and faster input open a closed lid and close an open
// one every time; a slow drag follows the finger and a short nudge does not throw the lid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/lighter/CoverLighter.h"
#include "app/lighter/UxDrager.h"
#include "app/scene/LighterScreen.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

namespace app {
namespace {

constexpr float kFlickFrame = 1.f / 60;

// A swipe: `length` canvas units along `dir` in `moves` pointer moves, `perFrame` of them
// between two frames (1 for 60 Hz input, 2 for 120 Hz). `eased` moves slowly at the start and
// the end as a hand does; otherwise every move is as long. The release comes one frame after
// the last move, or with it. The world steps `fps` frames a second.
struct Flick {
  const char* name;
  float length;
  int moves;
  int perFrame;
  engine::Vec2 dir;  // canvas units, y up
  bool eased;
  bool releaseWithLastMove;
  float fps = 60;
};

class LidFlick : public ::testing::Test {
 protected:
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  CoverLighter* lid = nullptr;

  void SetUp() override {
    world.Service<engine::EventSystem>();
    BuildLighterScreen(world, {});
    world.Step(kFlickFrame);
    lid = world.FindFirst<CoverLighter>(false);
    ASSERT_TRUE(lid && lid->drager.Get());
  }

  // The middle of the lid as it is drawn now.
  engine::Vec2 LidMiddle() const {
    const auto* rect = lid->drager.Get()->Owner().GetComponent<engine::RectTransform>();
    const auto c = rect->WorldCorners();
    const engine::Vec3 mid = (c[0] + c[2]) * 0.5f;
    return {mid.x, mid.y};
  }

  void SetOpen(float v) {
    lid->openCover.SetValue(v);
    world.RunFor(0.2f, kFlickFrame);
  }

  // Where the finger is after move i of n: a smoothstep for an eased swipe.
  static float Progress(int i, int n, bool eased) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    return eased ? t * t * (3 - 2 * t) : t;
  }

  void Play(const Flick& f) {
    const float frame = 1 / f.fps;
    auto& in = engine::Input::Of(world);
    const engine::Vec2 from = LidMiddle();
    const engine::Vec2 dir = f.dir / std::sqrt(f.dir.x * f.dir.x + f.dir.y * f.dir.y);
    in.PointerDown(from);
    world.Step(frame);
    for (int i = 1; i <= f.moves; ++i) {
      in.PointerMove(from + dir * (f.length * Progress(i, f.moves, f.eased)));
      if (i == f.moves && f.releaseWithLastMove) break;
      if (i % f.perFrame == 0) world.Step(frame);
    }
    in.PointerUp(from + dir * f.length);
    world.Step(frame);
  }
};

// Left or up opens, right or down closes (y up).
const std::vector<Flick> kOpeningFlicks = {
    {"mouse330in5Moves", 330, 5, 1, {-1, 0}, false, false},
    {"mouse330in5MovesReleasedWithTheLast", 330, 5, 1, {-1, 0}, false, true},
    {"mouse200in3Moves", 200, 3, 1, {-1, 0}, false, false},
    {"quick70aFrameFor4Frames", 280, 4, 1, {-1, 0}, false, false},
    {"fast200aFrameFor3Frames", 600, 3, 1, {-1, 0}, false, false},
    {"touch120HzTwoMovesAFrame", 330, 10, 2, {-1, 0}, false, false},
    {"touch120HzShort", 200, 6, 2, {-1, 0}, false, false},
    {"touch240HzFourMovesAFrame", 300, 16, 4, {-1, 0}, false, false},
    {"easedFinger", 350, 8, 1, {-1, 0}, true, false},
    {"easedFinger120Hz", 350, 16, 2, {-1, 0}, true, true},
    {"up", 300, 5, 1, {0, 1}, false, false},
    {"upAndLeft", 350, 5, 1, {-1, 1}, false, false},
    {"at120FramesASecond", 200, 6, 1, {-1, 0}, false, false, 120},
    {"easedAt144FramesASecond", 350, 14, 1, {-1, 1}, true, false, 144},
};

const std::vector<Flick> kClosingFlicks = {
    {"mouse330in5Moves", 330, 5, 1, {1, 0}, false, false},
    {"mouse330in5MovesReleasedWithTheLast", 330, 5, 1, {1, 0}, false, true},
    {"mouse200in3Moves", 200, 3, 1, {1, 0}, false, false},
    {"quick70aFrameFor4Frames", 280, 4, 1, {1, 0}, false, false},
    {"touch120HzTwoMovesAFrame", 330, 10, 2, {1, 0}, false, false},
    {"touch120HzShort", 200, 6, 2, {1, 0}, false, false},
    {"easedFinger120Hz", 350, 16, 2, {1, 0}, true, true},
    {"down", 300, 5, 1, {0, -1}, false, false},
    {"downAndRight", 350, 5, 1, {1, -1}, false, false},
    {"at120FramesASecond", 200, 6, 1, {1, 0}, false, false, 120},
};

TEST_F(LidFlick, EveryFlickOpensTheClosedLid) {
  for (const Flick& f : kOpeningFlicks) {
    SetOpen(0);
    Play(f);
    world.RunFor(0.5f, kFlickFrame);
    EXPECT_FLOAT_EQ(lid->openCover.Value(), 1.f) << f.name;
  }
}

TEST_F(LidFlick, EveryFlickClosesTheOpenLid) {
  for (const Flick& f : kClosingFlicks) {
    SetOpen(1);
    Play(f);
    world.RunFor(0.5f, kFlickFrame);
    EXPECT_FLOAT_EQ(lid->openCover.Value(), 0.f) << f.name;
  }
}

TEST_F(LidFlick, ASlowDragFollowsTheFingerAndANudgeDoesNotThrowTheLid) {
  auto& in = engine::Input::Of(world);
  const engine::Vec2 from = LidMiddle();
  in.PointerDown(from);
  world.Step(kFlickFrame);
  // 12 units a frame (720 units a second): the lid turns with the finger, two frames behind
  // (the handle moves the frame after the move, and the lid reads it on the next move).
  for (int i = 1; i <= 12; ++i) {
    in.PointerMove(from + engine::Vec2(-12.f * static_cast<float>(i), 0));
    world.Step(kFlickFrame);
    EXPECT_FALSE(lid->isFlowCover) << "move " << i;
  }
  EXPECT_NEAR(lid->openCover.Value(), 10 * 12 / lid->sensitivity, 1e-4f) << "the lid lags the finger by two frames";
  in.PointerUp(from + engine::Vec2(-144, 0));
  world.RunFor(0.5f, kFlickFrame);
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 0.f) << "released short of the way, it falls back";

  // The same speed at 120 frames a second is no flick either.
  SetOpen(0);
  in.PointerDown(from);
  world.Step(1.f / 120);
  for (int i = 1; i <= 24; ++i) {
    in.PointerMove(from + engine::Vec2(-6.f * static_cast<float>(i), 0));
    world.Step(1.f / 120);
    EXPECT_FALSE(lid->isFlowCover) << "move " << i << " at 120 frames a second";
  }
  in.PointerUp(from + engine::Vec2(-144, 0));
  world.RunFor(0.5f, kFlickFrame);
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 0.f);

  // A short nudge, at the same 60 Hz and at 120 Hz.
  for (int perFrame : {1, 2}) {
    SetOpen(0);
    Play({"nudge", 40, 2 * perFrame, perFrame, {-1, 0}, false, false});
    world.RunFor(0.5f, kFlickFrame);
    EXPECT_FLOAT_EQ(lid->openCover.Value(), 0.f) << perFrame << " moves a frame";
  }
}

}  // namespace
}  // namespace app
