// The frame animator: frame order and timing, the fade-out after the last loop, endless
// loops, stopping, and a fresh start on reactivation.
#include "app/ui/UxAnimator.h"
#include "common/UiWorld.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Image.h"

namespace app {
namespace {

// Runs the animator on a child object that drives its parent's image, and judges it by that
// image's sprite name, alpha and size. Make builds three sprites named f0 to f2 and sets the
// fields before activation. WatchFrames then steps the world by 0.01 s and notes each change of
// sprite with the clock time, which the first test compares with the expected order and timing.
class UxAnimatorTest : public test::UiWorld {
 protected:
  engine::Image& image = AddRect("anim", {540, 960}, {100, 100}).Owner().AddComponent<engine::Image>();

  // An animator on its own child object, so its fields are set before it first activates.
  UxAnimator& Make(int loopCount, float timeMin = 0.1f, float timeMax = 0.1f, bool badCut = false) {
    engine::World::BuildScope scope(world);
    auto& anim = world.CreateObject("animator", &image.Owner()).AddComponent<UxAnimator>();
    anim.image = &image;
    anim.loopCount = loopCount;
    anim.isBadCutSize = badCut;
    for (int i = 0; i < 3; ++i) {
      auto tex = engine::Texture::Solid(10 + i, 20, engine::Color::White(), "f" + std::to_string(i));
      anim.frameList.push_back({engine::Sprite::FromTexture(tex), timeMin, timeMax});
    }
    return anim;
  }
  std::string Shown() const { return image.sprite ? image.sprite->name : ""; }

  struct Change {
    double time;
    std::string frame;
  };
  std::vector<Change> WatchFrames(int count) {
    std::vector<Change> seen;
    // The frame already on show is not recorded, only later changes, so six frames over two loops
    // give five entries.
    std::string last = Shown();
    for (int i = 0; i < count; ++i) {
      world.Step(0.01f);
      if (Shown() == last) continue;
      last = Shown();
      seen.push_back({world.GetClock().time, last});
    }
    return seen;
  }
};

TEST_F(UxAnimatorTest, TwoLoopsOfThreeFramesThenTheLastFrameFadesAndTheObjectHides) {
  UxAnimator& anim = Make(2);
  EXPECT_EQ(Shown(), "f0");
  const auto seen = WatchFrames(55);
  std::vector<std::string> frames;
  for (const auto& c : seen) frames.push_back(c.frame);
  EXPECT_EQ(frames, (std::vector<std::string>{"f1", "f2", "f0", "f1", "f2"}));
  // Change i is due at 0.1 * (i + 1) s, the fifth near 0.5 s. The slack is needed because a frame
  // can change only on a step.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i].time, 0.1 * static_cast<double>(i + 1), 0.035);
  EXPECT_FLOAT_EQ(image.color.a, 1) << "0.05 s after the sixth frame";
  Frames(8);
  EXPECT_LT(image.color.a, 1) << "fading 0.1 s after the sixth frame";
  EXPECT_EQ(Shown(), "f2");
  EXPECT_EQ(anim.currentLoopCount, 2);
  EXPECT_TRUE(anim.Owner().ActiveSelf());
  Frames(22);
  EXPECT_FALSE(anim.Owner().ActiveSelf()) << "hidden 0.2 s after the fade began";
  EXPECT_FLOAT_EQ(image.color.a, 0);

  anim.Owner().SetActive(true);
  EXPECT_EQ(Shown(), "f0");
  EXPECT_FLOAT_EQ(image.color.a, 1);
  EXPECT_EQ(anim.currentLoopCount, 0);
}

TEST_F(UxAnimatorTest, LoopCountZeroCyclesForEverAndStopKeepsTheFrame) {
  UxAnimator& anim = Make(0, 0.05f, 0.15f, true);
  world.RunFor(5.f, 0.01f);
  EXPECT_TRUE(anim.Owner().ActiveSelf());
  // Three frames of 0.05 to 0.15 s make a loop of 0.15 to 0.45 s, so 5 s holds about 11 to 33
  // loops; the bounds leave a margin on both sides.
  EXPECT_GT(anim.currentLoopCount, 8);
  EXPECT_LT(anim.currentLoopCount, 40);
  anim.StopAnima();
  const std::string stopped = Shown();
  world.RunFor(1.f);
  EXPECT_EQ(Shown(), stopped);
  EXPECT_FLOAT_EQ(image.color.a, 1);
  EXPECT_EQ(image.GetComponent<engine::RectTransform>()->sizeDelta, image.sprite->Size()) << "native size";
}

TEST_F(UxAnimatorTest, WithoutFramesItLogsAndStaysStill) {
  engine::LogCapture log;
  auto& anim = image.Owner().AddComponent<UxAnimator>();
  // The component was added with an empty frame list, and the run of half a second shows that the
  // error is logged once and not on each step.
  world.RunFor(0.5f);
  EXPECT_EQ(anim.currentFrame, 0);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace app
