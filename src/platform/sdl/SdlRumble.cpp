// Haptic rumble first, then every connected gamepad's rumble. The gamepads are looked over
// at each buzz, so one plugged in later still buzzes.
#include "platform/sdl/SdlRumble.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/engine/core/Log.h"

namespace sdl {

// Takes the first haptic device that can rumble and looks for gamepads only when there is none.
// started_ records just the subsystems that did start, so the destructor gives back no others.
std::shared_ptr<SdlRumble> SdlRumble::Open() {
  std::shared_ptr<SdlRumble> rumble(new SdlRumble());
  for (Uint32 flag : {SDL_INIT_HAPTIC, SDL_INIT_GAMECONTROLLER})
    if (SDL_InitSubSystem(flag) == 0) rumble->started_ |= flag;
  if (rumble->started_ & SDL_INIT_HAPTIC) {
    for (int i = 0; i < SDL_NumHaptics() && !rumble->haptic_; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        rumble->haptic_ = h;
        engine::Log::Info(std::string("vibration: haptic device ") +
                          (SDL_HapticName(i) ? SDL_HapticName(i) : "unnamed"));
      } else if (h) {
        // A device that opened but cannot rumble is closed at once, and the search goes on.
        SDL_HapticClose(h);
      }
    }
  }
  if (rumble->haptic_) return rumble;
  rumble->RefreshPads();
  if (!rumble->pads_.empty()) {
    engine::Log::Info("vibration: gamepad rumble");
    return rumble;
  }
  engine::Log::Info("vibration: no rumble device; the lighter shakes on screen instead");
  return nullptr;  // the destructor gives the subsystems back
}

void SdlRumble::RefreshPads() {
  if (!(started_ & SDL_INIT_GAMECONTROLLER)) return;
  // Unplugged gamepads are closed and removed before new ones are looked for.
  std::erase_if(pads_, [](SDL_GameController* pad) {
    if (SDL_GameControllerGetAttached(pad)) return false;
    SDL_GameControllerClose(pad);
    return true;
  });
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The index i shifts as devices come and go, so a gamepad is recognised by its instance id,
    // which stays the same while it is connected.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    const bool known = std::any_of(pads_.begin(), pads_.end(), [&](SDL_GameController* pad) {
      return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
    });
    if (known) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (pad && SDL_GameControllerHasRumble(pad))
      pads_.push_back(pad);
    else if (pad)
      SDL_GameControllerClose(pad);
  }
}

SdlRumble::~SdlRumble() {
  // Devices are closed before their subsystems are shut down below.
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (haptic_) SDL_HapticClose(haptic_);
  if (started_) SDL_QuitSubSystem(started_);
}

void SdlRumble::Vibrate(int milliseconds) {
  // Without this test, -1 would become 4294967295 ms in the unsigned conversion.
  if (milliseconds <= 0) return;
  const auto ms = static_cast<Uint32>(milliseconds);
  // If the haptic device refuses, the buzz goes to the gamepads instead.
  if (haptic_ && SDL_HapticRumblePlay(haptic_, 1.f, ms) == 0) return;
  RefreshPads();
  for (SDL_GameController* pad : pads_) SDL_GameControllerRumble(pad, 0xffff, 0xffff, ms);
}

}  // namespace sdl
