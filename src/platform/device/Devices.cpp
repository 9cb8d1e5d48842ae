// Default devices: the desktop stand-ins, and recording fakes where only the host knows the real one.
#include "platform/device/Devices.h"

#include "platform/device/DesktopCamera.h"
#include "platform/engine/scene/World.h"

namespace device {

Devices::Devices(engine::World& world)
    : vibration(world.GetPlatform().services.Find<Vibration>()),
      camera(world.GetPlatform().services.Find<CameraBridge>()),
      urls(world.GetPlatform().services.Find<UrlOpener>()),
      screenSleep(world.GetPlatform().services.Find<ScreenSleep>()),
      analytics(world.GetPlatform().services.Find<Analytics>()) {
  if (!vibration) vibration = std::make_shared<VisibleVibration>();
  if (!camera) camera = std::make_shared<DesktopCameraBridge>(std::make_unique<TorchLeds>());
  if (!urls) urls = std::make_shared<RecordingUrlOpener>();
  if (!screenSleep) screenSleep = std::make_shared<RecordingScreenSleep>();
  if (!analytics) analytics = std::make_shared<RecordingAnalytics>();
}

Devices& Devices::Of(engine::World& world) { return world.Service<Devices>(); }

}  // namespace device
