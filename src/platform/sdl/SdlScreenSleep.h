// Screen sleep through SDL's screen saver switch (SDL_EnableScreenSaver and
// SDL_DisableScreenSaver). Made after the host opened SDL's video, and gone before it closes.
#pragma once

#include "platform/device/ScreenSleep.h"

namespace sdl {

// Remembers SDL's state when made and puts it back when destroyed, if the app changed it.
class SdlScreenSleep : public device::ScreenSleep {
 public:
  SdlScreenSleep();
  ~SdlScreenSleep() override;
  SdlScreenSleep(const SdlScreenSleep&) = delete;
  SdlScreenSleep& operator=(const SdlScreenSleep&) = delete;

  void Allow(bool allowed) override;
  bool Allowed() const override;

 private:
  bool atStart_;
  bool changed_ = false;
};

}  // namespace sdl
