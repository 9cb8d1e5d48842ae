// The system language: locale names cut to a lowercase language code, English otherwise.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace device {
namespace {

TEST(SystemLanguage, KeepsTheLanguagePartOfALocaleAndFallsBackToEnglish) {
  engine::World world;
  SystemLanguage& language = SystemLanguage::Of(world);
  EXPECT_EQ(language.Code(), "en");
  // The code ends at the first separator, be it an underscore, hyphen or at sign, and is
  // lowercased: "RU-ru" gives "ru". Three letters pass, as "fil" shows, while one letter, five
  // letters, a digit or nothing before the hyphen give English.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ru", "ru"}, {"ru_RU.UTF-8", "ru"}, {"RU-ru", "ru"}, {"de_DE@euro", "de"}, {"zh-Hans-CN", "zh"}, {"fil", "fil"},
      {"", "en"},   {"C", "en"},           {"POSIX", "en"}, {"r1", "en"},         {"-ru", "en"},
  };
  for (const auto& [code, expected] : cases) {
    // Starts each case from Russian, so an expected "en" proves that the fallback replaced the
    // earlier language and did not merely leave the default in place.
    language.Set("ru");
    language.Set(code);
    EXPECT_EQ(language.Code(), expected) << "'" << code << "'";
  }
}

TEST(SystemLanguage, LogsOnlyCodesThatAreNoLanguage) {
  engine::World world;
  engine::LogCapture log;
  SystemLanguage::Of(world).Set("");
  EXPECT_TRUE(log.Lines().empty()) << "the C locale reports no language: plain English";
  SystemLanguage::Of(world).Set("POSIX");
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "system language: 'POSIX' is no language code, using en"));
}

}  // namespace
}  // namespace device
