// The whole lighter screen, driven like a user would through pointer events and keys: a drag
// opens the lid, a strike of the wheel lights the flame, the back key closes it all.
#include "app/scene/LighterScreen.h"

#include <gtest/gtest.h>

#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/GameMode.h"
#include "platform/device/DesktopCamera.h"
#include "platform/device/Devices.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/input/Input.h"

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

  Drag(At(910, 110), {0, 0}, 0);  // the torch's switch, top right
  EXPECT_TRUE(bridge->TorchLit());
  engine::Input::Of(world).KeyDown(engine::Key::T);
  world.Step(1.f / 60);
  engine::Input::Of(world).KeyUp(engine::Key::T);
  EXPECT_FALSE(bridge->TorchLit()) << "T works the same switch";
}

TEST_F(LighterScreenTest, TheWheelDoesNothingWhileTheLidIsClosed) {
  Drag(At(545, 800), {0, -40}, 6);
  EXPECT_FALSE(flame->isOn.Value());
}

}  // namespace
}  // namespace app
