// The user's preferred language as SDL reports it, for device::SystemLanguage.
#pragma once

#include <string>

namespace sdl {

// The language of the first preferred locale ("ru", "en"...); empty when SDL knows none, as
// under the C locale.
std::string PreferredLanguage();

}  // namespace sdl
