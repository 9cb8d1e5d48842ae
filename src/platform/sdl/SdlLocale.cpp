// Reads SDL's preferred locales; the list is SDL's to allocate and ours to free.
#include "platform/sdl/SdlLocale.h"

#include <SDL.h>

namespace sdl {

std::string PreferredLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string language = locales && locales[0].language ? locales[0].language : "";
  SDL_free(locales);
  return language;
}

}  // namespace sdl
