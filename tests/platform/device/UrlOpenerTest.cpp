// Which links are opened and which refused, what the log says of each, and query values
// percent-encoded so that no value can change the link's shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/UrlOpener.h"
#include "platform/device/UrlQuery.h"
#include "platform/engine/core/Log.h"

using namespace device;
using engine::LogLevel;

namespace {

TEST(UrlOpener, OpensOnlyWellFormedHttpsAndFileLinks) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/policy", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"https://example.com:8443/a?q=1#top", true},
      {"https://пример.рф/", true},
      {"file:///opt/lighter/assets/policy/privacy.html", true},
      {"FILE:/tmp/a.html", true},
      {"http://example.com", false},
      {"javascript:alert(1)", false},
      {"intent://scan#Intent;end", false},
      {"ftp://example.com", false},
      {"mailto:a@example.com", false},
      {"httpsx://example.com", false},
      {"", false},
      {"https:", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https:example.com", false},
      {"file:", false},
      {" https://example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com/\nINFO forged", false},
      {"https://example.com/\x7f", false},
  };
  RecordingUrlOpener urls;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(urls.Open(c.url), c.opened) << c.url;
    if (c.opened) expected.push_back(c.url);
  }
  EXPECT_EQ(urls.opened, expected);
}

TEST(UrlOpener, LogsWhatItOpenedAndWhatItRefusedWithControlCharactersShownEscaped) {
  engine::LogCapture log;
  RecordingUrlOpener urls;
  urls.Open("https://example.com/a");
  // The carriage return and line feed would let the refused text start a log line of its own that
  // looks like a genuine "opened" entry. Written as %0D%0A they keep the warning on one line.
  urls.Open("javascript:alert(1)\r\nINFO url: opened https://evil.test");
  EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"url: opened https://example.com/a"});
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"url: refused \"javascript:alert(1)%0D%0AINFO url: opened https://evil.test\": "
                                     "only https: and file: links are opened"});
}

TEST(UrlOpener, ALinkThePlatformCouldNotOpenIsNotLoggedAsOpened) {
  engine::LogCapture log;
  RecordingUrlOpener urls;
  // Makes the recording opener act as if the platform had failed on a link that passes the checks,
  // so Open() returns false for a reason other than refusal.
  urls.fails = true;
  EXPECT_FALSE(urls.Open("https://example.com"));
  EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
}

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  // Encoding goes byte by byte with uppercase hex digits, so a two-byte Cyrillic letter becomes
  // two escapes, such as %D0%9F. The percent sign is itself encoded, as %25, so text that already
  // looks like an escape comes back unchanged when decoded.
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"two words", "two%20words"},
      {"a:b", "a%3Ab"},
      {"a&b=c", "a%26b%3Dc"},
      {"#top", "%23top"},
      {"1+1/2?%", "1%2B1%2F2%3F%25"},
      {"Привет", "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
      {"\xF0\x9F\x94\xA5", "%F0%9F%94%A5"},
      {"line\nbreak", "line%0Abreak"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;
}

TEST(WithQuery, AppendsEncodedParametersInOrderBeforeAnyFragment) {
  struct Case {
    const char* base;
    QueryParams params;
    const char* url;
  };
  // The joining character depends on the base: "?" when it has no query, "&" after "?v=1", and
  // nothing after a bare "?". Without parameters the base stays as it is, with no "?" left
  // dangling. In "a&id=evil#x" the "&", "=" and "#" are encoded, so the value can neither add a
  // second parameter nor start a fragment.
  const Case cases[] = {
      {"https://x.test/f", {{"q", "a b"}, {"id", "7"}}, "https://x.test/f?q=a%20b&id=7"},
      {"https://x.test/f", {{"q", "a&id=evil#x"}}, "https://x.test/f?q=a%26id%3Devil%23x"},
      {"https://x.test/f", {{"q", ""}}, "https://x.test/f?q="},
      {"https://x.test/f", {{"k ey", "v"}}, "https://x.test/f?k%20ey=v"},
      {"https://x.test/f", {}, "https://x.test/f"},
      {"https://x.test/f?v=1", {{"q", "2"}}, "https://x.test/f?v=1&q=2"},
      {"https://x.test/f?", {{"q", "2"}}, "https://x.test/f?q=2"},
      {"https://x.test/f#top", {{"q", "2"}}, "https://x.test/f?q=2#top"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithQuery(c.base, c.params), c.url) << c.base;
}

}  // namespace
