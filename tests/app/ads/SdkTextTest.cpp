// Network text made safe for a log line: nothing that starts a line or a tag gets through, and
// a long text is cut on a character boundary.
#include <gtest/gtest.h>

#include "app/ads/SdkText.h"

namespace app::Ads {
namespace {

TEST(SdkText, LineBreaksControlCharactersAndTagOpenersAreEscapedAndTheRestKept) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"No fill", "No fill"},
      {"a\nb\r\tc", "a\\nb\\x0d\\x09c"},
      {"<b>bold</b> {0} %s", "\\x3cb>bold\\x3c/b> {0} %s"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x7f", "\\x7f"},
      {"Нет рекламы", "Нет рекламы"},
  };
  for (const Case& c : cases) EXPECT_EQ(SdkText(c.in), c.out) << c.in;
}

TEST(SdkText, ALongTextIsCutOnACharacterBoundary) {
  const std::string ascii(kMaxSdkText + 10, 'x');
  EXPECT_EQ(SdkText(ascii), std::string(kMaxSdkText, 'x') + "...");
  std::string cyrillic = "x";  // two-byte letters from an odd offset, so the cut falls inside one
  while (cyrillic.size() <= kMaxSdkText + 4) cyrillic += "ж";
  const std::string cut = SdkText(cyrillic);
  EXPECT_EQ(cut.size(), kMaxSdkText - 1 + 3);
  EXPECT_EQ(cut.substr(cut.size() - 5), "ж...");
  EXPECT_EQ(SdkText(std::string(kMaxSdkText, 'y')), std::string(kMaxSdkText, 'y')) << "at the limit, nothing is cut";
}

}  // namespace
}  // namespace app::Ads
