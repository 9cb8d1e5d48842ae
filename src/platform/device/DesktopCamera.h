// The desktop's answer to the camera calls of the torch: a stand-in camera whose torch lights
// the screen (the scene reads TorchLit) and, where the machine has one and it is writable,
// the torch LED under /sys/class/leds.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/device/CameraBridge.h"

namespace device {

// Drives LEDs whose name says torch or flash; finds none on most desktops, which is fine.
class TorchLeds {
 public:
  explicit TorchLeds(std::filesystem::path root = "/sys/class/leds");
  void Set(bool on);
  std::size_t Count() const { return leds_.size(); }

 private:
  struct Led {
    std::filesystem::path brightness;
    int max = 1;
  };
  std::vector<Led> leds_;
};

class DesktopCameraBridge : public CameraBridge {
 public:
  explicit DesktopCameraBridge(std::unique_ptr<TorchLeds> leds = nullptr);
  BridgeValue CallStatic(std::string_view className, std::string_view method,
                         const std::vector<BridgeValue>& args) override;

  bool TorchLit() const { return state_->lit; }

  struct State {
    bool lit = false;
    bool cameraHeld = false;
    std::unique_ptr<TorchLeds> leds;
  };

 private:
  std::shared_ptr<State> state_;
};

}  // namespace device
