// Stand-in camera, its parameters object and the LED writer.
#include "platform/device/DesktopCamera.h"

#include <fstream>
#include <string>

#include "platform/engine/core/Log.h"

namespace device {
namespace {

// Opening the bridge's camera gives a Camera that works out one lit flag from its flash mode and
// preview state. The flag sits in a State shared with the bridge, and the LEDs are written only
// when it changes. Parameters are handed out as a copy, so a new flash mode counts only once it is
// passed back through setParameters. Lighting therefore takes open, getParameters, setFlashMode,
// setParameters and startPreview, with the last two in either order.
class Parameters : public BridgeObject {
 public:
  std::string flashMode = "off";
  BridgeValue Call(std::string_view method, const std::vector<BridgeValue>& args) override {
    if (method == "setFlashMode" && args.size() == 1 && std::holds_alternative<std::string>(args[0])) {
      flashMode = std::get<std::string>(args[0]);
    } else if (method == "getFlashMode") {
      return flashMode;
    } else {
      engine::Log::Warning("camera parameters: unsupported call " + DescribeCall({}, method, args));
    }
    return {};
  }
};

class Camera : public BridgeObject {
 public:
  explicit Camera(std::shared_ptr<DesktopCameraBridge::State> state) : state_(std::move(state)) {}
  // Dropping the last pointer without a release call still puts the light out and lets the camera
  // be opened again.
  ~Camera() override { Release(); }

  BridgeValue Call(std::string_view method, const std::vector<BridgeValue>& args) override {
    if (released_) {
      engine::Log::Warning("camera: " + std::string(method) + " after release ignored");
      return {};
    }
    if (method == "getParameters") {
      auto p = std::make_shared<Parameters>();
      p->flashMode = mode_;
      return p;
    }
    if (method == "setParameters") {
      auto obj = args.empty() ? nullptr : AsObject(args[0]);
      // Anything but a Parameters object, or no argument, leaves the mode unchanged.
      if (auto* p = dynamic_cast<Parameters*>(obj.get())) mode_ = p->flashMode;
      Apply();
    } else if (method == "startPreview") {
      previewing_ = true;
      Apply();
    } else if (method == "stopPreview") {
      previewing_ = false;
      Apply();
    } else if (method == "release") {
      Release();
    } else {
      engine::Log::Warning("camera: unsupported call " + DescribeCall({}, method, args));
    }
    return {};
  }

 private:
  // The flash burns while the preview runs in torch mode, as on a phone.
  void Apply() {
    const bool lit = previewing_ && mode_ == "torch";
    if (lit == state_->lit) return;
    state_->lit = lit;
    if (state_->leds) state_->leds->Set(lit);
  }
  void Release() {
    // Without this, destroying a camera released earlier would clear cameraHeld while a newer one
    // is open.
    if (released_) return;
    // Cleared first, so that Apply finds the light off whatever the mode.
    previewing_ = false;
    Apply();
    released_ = true;
    state_->cameraHeld = false;
  }

  // Shared ownership lets a camera that outlives the bridge still reach the LEDs.
  std::shared_ptr<DesktopCameraBridge::State> state_;
  std::string mode_ = "off";
  bool previewing_ = false;
  bool released_ = false;
};

}  // namespace

TorchLeds::TorchLeds(std::filesystem::path root) {
  std::error_code ec;
  // With the error code, a missing directory gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find("torch") == std::string::npos && name.find("flash") == std::string::npos) continue;
    Led led{entry.path() / "brightness", 1};
    std::ifstream max(entry.path() / "max_brightness");
    if (max >> led.max && led.max <= 0) led.max = 1;
    // Opening for append tests that the file is writable without changing the brightness.
    if (std::ofstream(led.brightness, std::ios::app)) leds_.push_back(led);
  }
}

void TorchLeds::Set(bool on) {
  for (const Led& led : leds_) {
    std::ofstream out(led.brightness);
    // With a max of 255 this writes 255 for on and 0 for off.
    out << (on ? led.max : 0) << '\n';
    if (!out) engine::Log::Warning("torch LED not writable: " + led.brightness.string());
  }
}

DesktopCameraBridge::DesktopCameraBridge(std::unique_ptr<TorchLeds> leds) : state_(std::make_shared<State>()) {
  state_->leds = std::move(leds);
}

BridgeValue DesktopCameraBridge::CallStatic(std::string_view className, std::string_view method,
                                            const std::vector<BridgeValue>& args) {
  if (className == "android.hardware.Camera" && method == "open") {
    if (state_->cameraHeld) {
      engine::Log::Warning("camera: already open");
      return {};
    }
    state_->cameraHeld = true;
    return std::make_shared<Camera>(state_);
  }
  engine::Log::Warning("bridge: unsupported call " + DescribeCall(className, method, args));
  return {};
}

}  // namespace device
