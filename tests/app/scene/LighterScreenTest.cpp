// The whole lighter screen, driven like a user would through pointer events and keys: a drag
// opens the lid, a strike of the wheel lights the flame, the back key closes it all.
#include <gtest/gtest.h>

#include <string>

#include "app/core/UxSound.h"
#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/GameMode.h"
#include "app/scene/LighterScreen.h"
#include "platform/device/DesktopCamera.h"
#include "platform/device/Devices.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

class LighterScreenTest : public ::testing::Test {
 protected:
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  CoverLighter* lid = nullptr;
  Flame* flame = nullptr;

  void SetUp() override {
    world.Service<engine::EventSystem>();
    BuildLighterScreen(world, {});
    world.Step(1.f / 60);
    lid = world.FindFirst<CoverLighter>(false);
    flame = world.FindFirst<Flame>(false);
    ASSERT_TRUE(lid && flame);
  }
  // Canvas points as on a screenshot: y down from the top.
  static engine::Vec2 At(float x, float yDown) { return {x, 1920 - yDown}; }
  void Drag(engine::Vec2 from, engine::Vec2 step, int frames) {
    auto& in = engine::Input::Of(world);
    in.PointerDown(from);
    world.Step(1.f / 60);
    for (int i = 1; i <= frames; ++i) {
      in.PointerMove(from + step * static_cast<float>(i));
      world.Step(1.f / 60);
    }
    in.PointerUp(from + step * static_cast<float>(frames));
    world.Step(1.f / 60);
  }
};

TEST_F(LighterScreenTest, DragOpenStrikeLightAndBackCloses) {
  EXPECT_FALSE(flame->isOn.Value());
  Drag(At(320, 870), {-14, 0}, 20);  // slowly to the left over the lid
  world.RunFor(0.5f);
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 1.f);
  EXPECT_FALSE(flame->isOn.Value()) << "opening alone lights nothing";

  Drag(At(545, 800), {0, -40}, 6);  // a quick strike down the wheel (y up: negative)
  EXPECT_TRUE(flame->isOn.Value());

  engine::Input::Of(world).KeyDown(engine::Key::Escape);
  world.Step(1.f / 60);
  engine::Input::Of(world).KeyUp(engine::Key::Escape);
  EXPECT_FALSE(flame->isOn.Value());
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 0.f);
}

TEST_F(LighterScreenTest, TheBackButtonClosesTheLighterAndTheTorchSwitchLightsTheScreen) {
  auto bridge = std::make_shared<device::DesktopCameraBridge>();
  device::Devices::Of(world).camera = bridge;
  lid->openCover.SetValue(1.f);
  flame->isOn.SetValue(true);
  Drag(At(110, 110), {0, 0}, 0);  // a tap on the back button, top left
  EXPECT_FALSE(flame->isOn.Value());
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 0.f);

  for (int i = 0; i < 60; ++i) world.Step(1.f / 60);  // the back button's own click is over
  ASSERT_FALSE(UxSound::IsPlaying("click"));
  Drag(At(910, 110), {0, 0}, 0);  // the torch's switch, top right
  EXPECT_TRUE(bridge->TorchLit());
  EXPECT_TRUE(UxSound::IsPlaying("click")) << "the switch clicks";
  engine::Input::Of(world).KeyDown(engine::Key::T);
  world.Step(1.f / 60);
  engine::Input::Of(world).KeyUp(engine::Key::T);
  EXPECT_FALSE(bridge->TorchLit()) << "T works the same switch";
}

// A finger held on the wheel while the lid is shut under it, by a jerk or by the back key:
// its strokes go on, but no spark may light a flame under a shut lid.
class FingerOnTheWheel : public LighterScreenTest, public ::testing::WithParamInterface<const char*> {
 protected:
  engine::Vec2 finger = At(545, 800);
  // Strong strokes down with the finger held, each followed by a move back up.
  void Strokes(int count) {
    auto& in = engine::Input::Of(world);
    for (int i = 0; i < count; ++i) {
      for (int j = 1; j <= 3; ++j) {
        in.PointerMove(finger + engine::Vec2(0, -40.f * static_cast<float>(j)));
        world.Step(1.f / 60);
      }
      in.PointerMove(finger);
      world.Step(1.f / 60);
    }
  }
  void ShutTheLid() {
    const engine::Key key = std::string(GetParam()) == "jerk" ? engine::Key::J : engine::Key::Escape;
    engine::Input::Of(world).KeyDown(key);
    world.Step(1.f / 60);
    engine::Input::Of(world).KeyUp(key);
  }
};

TEST_P(FingerOnTheWheel, StrikesNoFlameOnceTheLidIsShutAndLightsItWhenTheLidOpensAgain) {
  lid->openCover.SetValue(1.f);
  engine::Input::Of(world).PointerDown(finger);
  world.Step(1.f / 60);
  Strokes(2);
  ASSERT_TRUE(flame->isOn.Value());

  ShutTheLid();
  for (int i = 0; i < 20 && lid->openCover.Value() > 0.5f; ++i) Strokes(1);  // while it swings past half
  for (int i = 0; i < 10; ++i) {
    Strokes(1);
    EXPECT_FALSE(flame->isOn.Value()) << "stroke " << i << ", lid at " << lid->openCover.Value();
  }
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 0.f);

  lid->openCover.SetValue(1.f);
  Strokes(2);
  EXPECT_TRUE(flame->isOn.Value()) << "the same finger strikes again";
  engine::Input::Of(world).PointerUp(finger);
  world.Step(1.f / 60);
}

INSTANTIATE_TEST_SUITE_P(ShutBy, FingerOnTheWheel, ::testing::Values("jerk", "backKey"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

TEST_F(LighterScreenTest, TheWheelDoesNothingWhileTheLidIsClosed) {
  Drag(At(545, 800), {0, -40}, 6);
  EXPECT_FALSE(flame->isOn.Value());
}

}  // namespace
}  // namespace app
