// The labels' number formats: ordinary values as the labels have always written them, and
// huge ones whole, every digit kept.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

#include "app/core/NumberText.h"

namespace app {
namespace {

// Runs each number format over a table of values and compares the text it writes. Short results
// are compared whole; the longest are checked by their length, their first digits and their
// ending.
struct Case {
  const char* name;
  // A call and not a finished text, so that each format runs inside the loop, under its own row's
  // trace.
  std::function<std::string()> write;
  std::string prefix;  // the whole text when `length` is 0
  std::size_t length = 0;
  std::string suffix = {};
};

TEST(NumberText, WritesEveryValueWholeAndAsBefore) {
  // The exact value of the double nearest to 1e308, which is why it is not a 1 followed by zeros.
  const std::string big =
      "1000000000000000010979063629440455417404923096773118463368106829031575854049114915371633289784946888990612496697"
      "2117251561159028374314008832830700919814604603127166450293302718569748969958855904333838446616500117842689762621"
      "2945177628091195786707458122783970171784415105291802893207873272974885715430223118336";
  // Integers above 2^53 may have no double of their own, so 9007199254740993 becomes ...992 before
  // it is formatted. The length 313 is a sign, 309 digits and ".00".
  const Case cases[] = {
      {"whole 2.5 rounds away from zero", [] { return WholeText(2.5); }, "3"},
      {"whole -0.4 is 0, not -0", [] { return WholeText(-0.4); }, "0"},
      {"whole 2^53 + 1 as its double", [] { return WholeText(9007199254740993.0); }, "9007199254740992"},
      {"whole int64 max", [] { return WholeText(9223372036854775807.0); }, "9223372036854775808"},
      {"whole 1e308", [] { return WholeText(1e308); }, big},
      {"whole -1e308", [] { return WholeText(-1e308); }, "-" + big},
      {"whole DBL_MAX", [] { return WholeText(DBL_MAX); }, "17976931348623157", 309},
      {"fixed 2.5", [] { return FixedText(2.5); }, "2.50"},
      {"fixed -1e308", [] { return FixedText(-1e308); }, "-" + big + ".00"},
      {"fixed -DBL_MAX", [] { return FixedText(-DBL_MAX); }, "-17976931348623157", 313, ".00"},
      {"fixed infinity", [] { return FixedText(-HUGE_VAL); }, "-Infinity"},
      {"default FLT_MAX", [] { return DefaultText(FLT_MAX); }, "3.4028235e+38"},
      {"default 100", [] { return DefaultText(100); }, "100"},
      {"blank 0.3", [] { return WholeOrBlankText(0.3); }, ""},
      {"blank 1e308", [] { return WholeOrBlankText(1e308); }, big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.write();
    if (c.length == 0) {
      EXPECT_EQ(text, c.prefix);
      continue;
    }
    EXPECT_EQ(text.size(), c.length);
    EXPECT_EQ(text.rfind(c.prefix, 0), 0u) << text;
    // With an empty suffix this compares two empty strings and passes.
    EXPECT_EQ(text.substr(text.size() - c.suffix.size()), c.suffix) << text;
  }
}

}  // namespace
}  // namespace app
