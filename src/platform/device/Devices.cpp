// Default devices: the desktop stand-ins.
#include "platform/device/Devices.h"

#include "platform/device/DesktopCamera.h"
#include "platform/engine/scene/World.h"

namespace device {

Devices::Devices(engine::World& world)
    : vibration(world.GetPlatform().services.Find<Vibration>()),
      camera(world.GetPlatform().services.Find<CameraBridge>()) {
  if (!vibration) vibration = std::make_shared<VisibleVibration>();
  if (!camera) camera = std::make_shared<DesktopCameraBridge>(std::make_unique<TorchLeds>());
}

Devices& Devices::Of(engine::World& world) { return world.Service<Devices>(); }

}  // namespace device
