// The torch: drives the phone camera's flash through the platform bridge. The first toggle
// opens the camera and keeps it; FlashDestroy stops the preview and releases it. Losing the
// app's focus (the app going to the background or quitting) puts it out.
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

 protected:
  void OnFocusChanged(bool hasFocus) override;

 private:
  device::CameraBridge& Bridge() const;
  std::shared_ptr<device::BridgeObject> camera1;
};

}  // namespace app
