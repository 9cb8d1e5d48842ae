// The torch's call sequence to the camera bridge, and the torch going out with the focus.
#include <gtest/gtest.h>

#include "app/lighter/FlashLight.h"
#include "platform/device/DesktopCamera.h"
#include "platform/device/Devices.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

using Calls = std::vector<std::string>;

// Checks the exact order of the camera calls FlashLight makes, using a bridge that records each
// call as text and can be told to return no camera. The torch component is created before the
// bridge is installed, since member initialisers run before the constructor body, but the bridge
// is in place before a test toggles anything. Tests clear the record when only later calls matter.
// The last test swaps in the desktop bridge and asks whether its torch is lit.
struct TorchTest : ::testing::Test {
  engine::World world;
  std::shared_ptr<device::RecordingBridge> bridge = std::make_shared<device::RecordingBridge>();
  FlashLight& torch = world.CreateObject("torch").AddComponent<FlashLight>();
  TorchTest() { device::Devices::Of(world).camera = bridge; }
};

TEST_F(TorchTest, TogglingOnTwiceOpensTheCameraOnce) {
  torch.FlashToggle(true);
  torch.FlashToggle(true);
  // One open, then the same four calls twice: the second toggle reuses the camera but sets the
  // mode and starts the preview again.
  EXPECT_EQ(bridge->calls, (Calls{"android.hardware.Camera.open(0)", "getParameters()", "setFlashMode(torch)",
                                  "setParameters(object)", "startPreview()", "getParameters()", "setFlashMode(torch)",
                                  "setParameters(object)", "startPreview()"}));
  EXPECT_EQ(bridge->opened, 1);
}

TEST_F(TorchTest, TogglingOffWithNoCameraOpensItAndStopsThePreview) {
  torch.FlashToggle(false);
  // There is no release() here: switching off keeps the camera, and FlashDestroy is what lets it
  // go.
  EXPECT_EQ(bridge->calls, (Calls{"android.hardware.Camera.open(0)", "getParameters()", "setFlashMode(off)",
                                  "setParameters(object)", "stopPreview()"}));
}

TEST_F(TorchTest, DestroyBeforeAnyToggleDoesNothingAndAfterItTheNextToggleOpensAnew) {
  torch.FlashDestroy();
  EXPECT_TRUE(bridge->calls.empty());
  torch.FlashToggle(true);
  bridge->calls.clear();
  torch.FlashDestroy();
  EXPECT_EQ(bridge->calls, (Calls{"stopPreview()", "release()"}));
  EXPECT_FALSE(torch.HasCamera());
  torch.FlashToggle(true);
  EXPECT_EQ(bridge->opened, 2);
}

TEST_F(TorchTest, AnOpenThatReturnsNoneLeavesTheTorchOffAndTriesAgainNextTime) {
  bridge->openReturnsNone = true;
  torch.FlashToggle(true);
  // The record ends at the open, so no parameters are requested from a camera that was not
  // returned.
  EXPECT_EQ(bridge->calls, (Calls{"android.hardware.Camera.open(0)"}));
  EXPECT_FALSE(torch.HasCamera());
  bridge->openReturnsNone = false;
  torch.FlashToggle(true);
  EXPECT_TRUE(torch.HasCamera());
}

TEST_F(TorchTest, LosingTheAppsFocusPutsALitTorchOutAndRegainingItLeavesItOut) {
  torch.FlashToggle(true);
  bridge->calls.clear();
  world.SetFocus(false);
  EXPECT_EQ(bridge->calls, (Calls{"stopPreview()", "release()"}));
  EXPECT_FALSE(torch.HasCamera());
  world.SetFocus(true);
  // Still the two calls from losing focus, so regaining it made no call at all.
  EXPECT_EQ(bridge->calls.size(), 2u);
}

TEST(TorchOnDesktop, TheStandInCameraLightsWhileOn) {
  engine::World world;
  auto bridge = std::make_shared<device::DesktopCameraBridge>();
  device::Devices::Of(world).camera = bridge;
  auto& torch = world.CreateObject("torch").AddComponent<FlashLight>();
  torch.FlashToggle(true);
  EXPECT_TRUE(bridge->TorchLit());
  torch.FlashToggle(false);
  EXPECT_FALSE(bridge->TorchLit());
  // Lit again first, otherwise the last check would pass merely because the torch was already off.
  torch.FlashToggle(true);
  torch.FlashDestroy();
  EXPECT_FALSE(bridge->TorchLit());
}

}  // namespace
}  // namespace app
