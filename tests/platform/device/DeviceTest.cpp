// Desktop stand-ins for the phone's devices: keyboard tilt, the camera torch and its LEDs,
// and the visible vibration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/device/DesktopCamera.h"
#include "platform/device/TiltKeys.h"
#include "platform/device/Vibration.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"

using namespace device;
using engine::Key;
using engine::Vec3;

namespace {

// Exercises the desktop replacements for phone hardware through their visible effects. Tilt and
// jerk are driven by key presses in a stepped world and read back as acceleration; the torch is
// driven through Android-style camera calls and checked both on the bridge and in a temporary
// directory of LED files; the vibration is advanced by hand. The recording bridge is checked by
// the list of calls it keeps.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 0.02f);
  EXPECT_NEAR(a.y, b.y, 0.02f);
  EXPECT_NEAR(a.z, b.z, 0.02f);
}

TEST(TiltKeys, ArrowsTurnGravitySmoothlyAndHomeStandsThePhoneUpright) {
  engine::World world;
  TiltKeys tilt(world);
  world.Step(0.01f);
  ExpectNear(engine::Input::Of(world).Acceleration(), {0, -1, 0});

  engine::Input::Of(world).KeyDown(Key::Right);
  world.RunFor(0.75f, 0.01f);  // 90 degrees at 120 per second
  ExpectNear(engine::Input::Of(world).Acceleration(), {1, 0, 0});
  world.RunFor(0.75f, 0.01f);
  ExpectNear(engine::Input::Of(world).Acceleration(), {0, 1, 0});  // upside down
  // Released first, so the arrow cannot turn the phone again in the step that handles Home.
  engine::Input::Of(world).KeyUp(Key::Right);

  engine::Input::Of(world).KeyDown(Key::Home);
  // One step is enough: Home jumps upright, where turning back 180 degrees at 120 per second would
  // take 1.5 seconds.
  world.Step(0.01f);
  ExpectNear(engine::Input::Of(world).Acceleration(), {0, -1, 0});
}

TEST(TiltKeys, JerkIsStrongerThanOneAndAHalfGForAMomentOnly) {
  engine::World world;
  TiltKeys tilt(world);
  engine::Input::Of(world).KeyDown(Key::J);
  world.Step(0.016f);
  // The length is compared, so the test does not depend on the direction of the jerk.
  EXPECT_GE(glm::length(engine::Input::Of(world).Acceleration()), 1.5f);
  engine::Input::Of(world).KeyUp(Key::J);
  world.RunFor(0.1f, 0.016f);
  EXPECT_NEAR(glm::length(engine::Input::Of(world).Acceleration()), 1.f, 1e-4f);
}

struct FakeLeds {
  // The process id keeps test processes running side by side apart. Within one process the path is
  // the same each time, so only one FakeLeds may live at once.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("leds-" + std::to_string(::getpid()));
  FakeLeds() {
    std::filesystem::create_directories(root / "white:torch");
    // A decoy: this LED must not be counted or driven.
    std::filesystem::create_directories(root / "input3::capslock");
    std::ofstream(root / "white:torch" / "max_brightness") << "255\n";
    std::ofstream(root / "white:torch" / "brightness") << "0\n";
  }
  ~FakeLeds() { std::filesystem::remove_all(root); }
  std::string Brightness() const {
    // Reads a single word, so a trailing newline does not matter, and a missing file gives an
    // empty string.
    std::ifstream in(root / "white:torch" / "brightness");
    std::string s;
    in >> s;
    return s;
  }
};

TEST(DesktopCamera, TorchBurnsWhileThePreviewRunsInTorchModeAndLightsTheLed) {
  FakeLeds leds;
  auto bridgeLeds = std::make_unique<TorchLeds>(leds.root);
  // Asked before the LEDs are moved into the bridge, after which this pointer is null.
  EXPECT_EQ(bridgeLeds->Count(), 1u) << "only torch and flash LEDs are driven";
  DesktopCameraBridge bridge(std::move(bridgeLeds));

  auto camera = AsObject(bridge.CallStatic("android.hardware.Camera", "open", {0}));
  ASSERT_TRUE(camera);
  EXPECT_FALSE(AsObject(bridge.CallStatic("android.hardware.Camera", "open", {0}))) << "held by us";
  auto params = AsObject(camera->Call("getParameters", {}));
  params->Call("setFlashMode", {std::string("torch")});
  // Setting the mode on the parameters is not enough; they have to be handed back to the camera.
  camera->Call("setParameters", {params});
  EXPECT_FALSE(bridge.TorchLit()) << "no light before the preview starts";
  camera->Call("startPreview", {});
  EXPECT_TRUE(bridge.TorchLit());
  // The value comes from the LED's own max_brightness file.
  EXPECT_EQ(leds.Brightness(), "255");

  camera->Call("stopPreview", {});
  EXPECT_FALSE(bridge.TorchLit());
  EXPECT_EQ(leds.Brightness(), "0");
  camera->Call("release", {});
  EXPECT_TRUE(AsObject(bridge.CallStatic("android.hardware.Camera", "open", {0}))) << "free again";
}

TEST(RecordingBridge, DescribesCallsAndCanRefuseToOpen) {
  RecordingBridge bridge;
  auto cam = AsObject(bridge.CallStatic("android.hardware.Camera", "open", {0}));
  ASSERT_TRUE(cam);
  cam->Call("setFlashMode", {std::string("torch")});
  // A refused open is still written to the list but not counted as opened, hence two opens below
  // and a count of 1.
  bridge.openReturnsNone = true;
  EXPECT_FALSE(AsObject(bridge.CallStatic("android.hardware.Camera", "open", {0})));
  // Static calls are listed with their class, calls on the camera object by method name alone.
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"android.hardware.Camera.open(0)", "setFlashMode(torch)",
                                                    "android.hardware.Camera.open(0)"}));
  EXPECT_EQ(bridge.opened, 1);
}

TEST(VisibleVibration, ShowsTheBuzzForItsLength) {
  VisibleVibration v;
  // The length is in milliseconds and Advance takes seconds: after 0.05 half is left, and 0.05 +
  // 0.06 = 0.11 is past the 0.1 asked for.
  v.Vibrate(100);
  v.Advance(0.05f);
  EXPECT_TRUE(v.Buzzing());
  v.Advance(0.06f);
  EXPECT_FALSE(v.Buzzing());
}

}  // namespace
