// The device services the app talks to, as one world service: each is an interface with a
// desktop implementation and a fake for tests. Swap members freely before the scene starts;
// components reach them through Devices::Of(world).
#pragma once

#include <memory>

#include "platform/device/CameraBridge.h"
#include "platform/device/Vibration.h"

namespace engine {
class World;
}

namespace device {

class Devices {
 public:
  explicit Devices(engine::World&);
  static Devices& Of(engine::World& world);

  std::shared_ptr<Vibration> vibration;
  std::shared_ptr<CameraBridge> camera;
};

}  // namespace device
