// Links opened by SDL's own opener (SDL_OpenURL: the desktop's default handler, started
// without a shell). The checks and log lines are device::UrlOpener's.
#pragma once

#include "platform/device/UrlOpener.h"

namespace sdl {

class SdlUrlOpener : public device::UrlOpener {
 protected:
  bool OpenAllowed(const std::string& url) override;
};

}  // namespace sdl
