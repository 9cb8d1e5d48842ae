// The two-language string table: messages looked up by a short key, in Russian on Russian
// devices and in English elsewhere. Static; the language is read at every lookup through
// UxLab::IsRu on the current world.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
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
  // The app's own texts, searched after `translations`: a key in both takes the first's row.
  static const std::span<const Trans> appTranslations;

  // The text of the first row whose code equals `s` exactly, in the device's language; `s`
  // itself when no row has that key.
  static std::string GetString(std::string_view s);

  // GetString(key) with each "{i}" replaced by args[i], the numbers formatted by the caller.
  // A placeholder without an argument stays as it is written, so the gap shows; an argument's
  // own braces are not expanded again.
  static std::string Format(std::string_view key, std::initializer_list<std::string_view> args);

  // The device's language's text of a pair authored elsewhere in both languages (the lighter
  // catalogue's titles).
  static std::string_view Pick(std::string_view ru, std::string_view en);

  // GetString's search over the given tables in order: the first row with code `s`, else `s`.
  static std::string Lookup(std::string_view s, std::initializer_list<std::span<const Trans>> tables);
};

}  // namespace app
