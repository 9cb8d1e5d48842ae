// Escaping of ad network text for the log.
#include "app/ads/SdkText.h"

namespace app::Ads {

std::string SdkText(std::string_view text) {
  const bool cut = text.size() > kMaxSdkText;
  if (cut) {
    // Since the text is longer than the limit, text[n] exists and is the first byte dropped. A
    // two-byte character at 499 and 500 goes whole: n steps back to 499.
    std::size_t n = kMaxSdkText;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xc0) == 0x80) --n;  // not inside a character
    text = text.substr(0, n);
  }
  std::string out;
  out.reserve(text.size());
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7f || c == '<') {
      out += "\\x";
      // High half first: byte 0x1b is written as \x1b.
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += ch;
    }
  }
  if (cut) out += "...";
  return out;
}

}  // namespace app::Ads
