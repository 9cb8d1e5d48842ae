// SDL's screen saver switch, restored at the end. SDL itself keeps the screen awake by
// default once video is up, so "at start" is usually "not allowed".
#include "platform/sdl/SdlScreenSleep.h"

#include <SDL.h>

#include "platform/engine/core/Log.h"

namespace sdl {

SdlScreenSleep::SdlScreenSleep() : atStart_(SDL_IsScreenSaverEnabled() == SDL_TRUE) {}

SdlScreenSleep::~SdlScreenSleep() {
  if (!changed_) return;
  if (atStart_)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void SdlScreenSleep::Allow(bool allowed) {
  changed_ = true;
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
  engine::Log::Info(allowed ? "screen: may sleep" : "screen: kept awake");
}

bool SdlScreenSleep::Allowed() const { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

}  // namespace sdl
