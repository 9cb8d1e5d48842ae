// Vibration through SDL: a haptic device's rumble where the machine has one, else the rumble
// of a connected gamepad. Open() says whether either exists; without one the desktop keeps
// device::VisibleVibration. SDL's headers stay in the .cpp.
#pragma once

#include <memory>
#include <vector>

#include "platform/device/Vibration.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace sdl {

class SdlRumble : public device::Vibration {
 public:
  // A rumble when a haptic device or a gamepad that rumbles is connected; null otherwise.
  static std::shared_ptr<SdlRumble> Open();
  ~SdlRumble() override;
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  // Full strength for `milliseconds`; a gamepad that went away is skipped, nothing throws.
  void Vibrate(int milliseconds) override;

 private:
  SdlRumble() = default;
  // Forgets gamepads that went away and opens the ones that came; closing a pad would stop
  // its rumble, so they stay open while connected.
  void RefreshPads();

  _SDL_Haptic* haptic_ = nullptr;
  std::vector<_SDL_GameController*> pads_;
  unsigned started_ = 0;
};

}  // namespace sdl
