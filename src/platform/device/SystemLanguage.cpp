// Normalising the platform's locale names to a bare language code.
#include "platform/device/SystemLanguage.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace device {

// Cuts a locale name down to its lowercase language part and falls back to en when that part is
// not two or three ASCII letters.
SystemLanguage& SystemLanguage::Of(engine::World& world) { return world.Service<SystemLanguage>(); }

void SystemLanguage::Set(std::string_view code) {
  // Without a separator the search returns npos and substr keeps the whole code; "ru_RU.UTF-8"
  // stops at the underscore and gives "ru".
  const std::string_view language = code.substr(0, code.find_first_of("-_.@"));
  std::string lower;
  for (char c : language) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') {
      lower.clear();
      break;
    }
    lower += c;
  }
  if (lower.size() < 2 || lower.size() > 3) {
    if (!code.empty())
      engine::Log::Warning("system language: '" + std::string(code) + "' is no language code, using en");
    lower = "en";
  }
  code_ = std::move(lower);
}

}  // namespace device
