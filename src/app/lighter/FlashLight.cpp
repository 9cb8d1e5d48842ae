// Torch on and off through the camera's flash mode and preview.
#include "app/lighter/FlashLight.h"

#include "platform/device/Devices.h"
#include "platform/engine/scene/World.h"

namespace app {

device::CameraBridge& FlashLight::Bridge() const { return *device::Devices::Of(GetWorld()).camera; }

void FlashLight::FlashToggle(bool turn) {
  if (!camera1) {
    camera1 = device::AsObject(Bridge().CallStatic("android.hardware.Camera", "open", {0}));
    if (!camera1) return;
  }
  auto parameters = device::AsObject(camera1->Call("getParameters", {}));
  if (parameters) parameters->Call("setFlashMode", {std::string(turn ? "torch" : "off")});
  camera1->Call("setParameters", {parameters});
  camera1->Call(turn ? "startPreview" : "stopPreview", {});
}

void FlashLight::FlashDestroy() {
  if (!camera1) return;
  camera1->Call("stopPreview", {});
  camera1->Call("release", {});
  camera1.reset();
}

// The torch must not stay lit behind the user's back, nor after the app has gone.
void FlashLight::OnFocusChanged(bool hasFocus) {
  if (!hasFocus) FlashDestroy();
}

}  // namespace app
