// The torch: drives the phone camera's flash through the platform bridge. The first toggle
// opens the camera and keeps it; FlashDestroy stops the preview and releases it.
#pragma once

#include <memory>

#include "platform/device/CameraBridge.h"
#include "platform/engine/scene/Component.h"

namespace app {

class FlashLight : public engine::Component {
 public:
  void FlashToggle(bool turn);
  void FlashDestroy();
  bool HasCamera() const { return camera1 != nullptr; }

 private:
  device::CameraBridge& Bridge() const;
  std::shared_ptr<device::BridgeObject> camera1;
};

}  // namespace app
