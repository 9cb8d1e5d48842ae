// The device's system language, as the platform reports it: a lowercase language code ("en",
// "ru"). One per world; the host sets it before the scene starts, tests set it freely.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace device {

class SystemLanguage {
 public:
  explicit SystemLanguage(engine::World&) {}
  static SystemLanguage& Of(engine::World& world);

  // Takes a language or locale code ("ru", "ru_RU.UTF-8", "ru-RU", "RU") and keeps its
  // language part, lowercased. Empty (the C locale reports none) means English; a code that
  // is no language ("C", "POSIX", "12") is logged and means English too.
  void Set(std::string_view code);
  // Valid as long as the service, until the next Set.
  const std::string& Code() const { return code_; }

 private:
  std::string code_ = "en";
};

}  // namespace device
