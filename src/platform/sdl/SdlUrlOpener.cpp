// SDL_OpenURL, its failure logged.
#include "platform/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "platform/engine/core/Log.h"

namespace sdl {

// Hands the link to SDL; on failure SDL's error text goes to the log and the caller gets false.
bool SdlUrlOpener::OpenAllowed(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  engine::Log::Error(std::string("url: the system could not open the link: ") + SDL_GetError());
  return false;
}

}  // namespace sdl
