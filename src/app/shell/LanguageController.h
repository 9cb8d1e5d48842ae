// The two-language string table: messages looked up by a short key, in Russian on Russian
// devices and in English elsewhere. Static; the language is read at every lookup through
// UxLab::IsRu on the current world.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace app {

class LanguageController {
 public:
  // One row: the key and its texts, position 0 Russian, position 1 English.
  struct Trans {
    std::string code;
    std::array<std::string, 2> val;
  };

  // Built once at start-up, never changed.
  static const std::array<Trans, 10> translations;

  // The text of the first row whose code equals `s` exactly, in the device's language; `s`
  // itself when no row has that key.
  static std::string GetString(std::string_view s);
};

}  // namespace app
