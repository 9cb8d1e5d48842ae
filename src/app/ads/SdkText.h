// Text that an ad network hands back (error messages, names), made safe to put in a log line:
// it is only ever concatenated, never used as a format, and whatever could forge a line or
// mark-up is escaped.
#pragma once

#include <string>
#include <string_view>

namespace app::Ads {

// `text` with control characters and '<' written as \xNN (a newline as \n), so it cannot start
// a new log line or a rich-text tag; longer than kMaxSdkText bytes, it is cut and ends "...".
std::string SdkText(std::string_view text);

inline constexpr std::size_t kMaxSdkText = 500;

}  // namespace app::Ads
