// The device services the app talks to, as one world service: each is an interface with a
// desktop implementation and a fake for tests. Each is the one the world's platform provides
// (Platform::services), else a stand-in: the desktop's for vibration and the camera, the
// recording fakes for links, screen sleep and analytics, so a headless world touches nothing.
// Tests may swap members before the scene starts. Components reach them through Devices::Of(world).
#pragma once

#include <memory>

#include "platform/device/Analytics.h"
#include "platform/device/CameraBridge.h"
#include "platform/device/ScreenSleep.h"
#include "platform/device/UrlOpener.h"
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
  std::shared_ptr<UrlOpener> urls;
  std::shared_ptr<ScreenSleep> screenSleep;
  std::shared_ptr<Analytics> analytics;
};

}  // namespace device
