// Default devices: the desktop stand-ins, and recording fakes where only the host knows the real one.
#include "platform/device/Devices.h"

#include "platform/device/DesktopCamera.h"
#include "platform/engine/scene/World.h"

namespace device {

Devices::Devices(engine::World&)
    : vibration(std::make_shared<VisibleVibration>()),
      camera(std::make_shared<DesktopCameraBridge>(std::make_unique<TorchLeds>())),
      urls(std::make_shared<RecordingUrlOpener>()),
      screenSleep(std::make_shared<RecordingScreenSleep>()),
      analytics(std::make_shared<RecordingAnalytics>()) {}

Devices& Devices::Of(engine::World& world) { return world.Service<Devices>(); }

}  // namespace device
