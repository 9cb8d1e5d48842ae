// The C-library forms of float <charconv> must give what the standard's give, character for
// character, for the browser build to read scripts and show numbers as the desktop does.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "platform/engine/core/Compat.h"

namespace {

// The conversion writes no terminating zero, so the string is built from the returned end pointer.
std::string CompatShortestStd(float v) {
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), res.ptr);
}

std::string CompatShortestFallback(float v) {
  std::array<char, 64> buf{};
  const auto res = engine::charconv_fallback::ToChars(buf.data(), buf.data() + buf.size(), v);
  EXPECT_EQ(res.ec, std::errc());
  return std::string(buf.data(), res.ptr);
}

TEST(CharconvFallback, FromCharsReadsWhatTheStandardReads) {
  // Many of these are texts on which strtod and from_chars differ: strtod skips leading spaces,
  // takes a leading plus and reads "0x1p3" as 8, while from_chars refuses the first two and reads
  // only the 0 of the third. In "1e", "1e+" and "7e-x" the exponent has no digits, so reading
  // stops before the "e".
  for (std::string_view text : {"0",
                                "-0",
                                "1",
                                "-2.5",
                                "3.",
                                ".5",
                                "1e3",
                                "1E-3",
                                "2.5e+2",
                                "1e",
                                "1e+",
                                "7e-x",
                                "12abc",
                                "  1",
                                "+1",
                                "-",
                                ".",
                                "",
                                "0x1p3",
                                "inf",
                                "-Infinity",
                                "nan",
                                "NaN",
                                "1e400",
                                "-1e400",
                                "1e-400",
                                "4.9e-324",
                                "123456789012345678901234567890",
                                "0.1000000000000000055511151231257827",
                                "1..2",
                                "--1"}) {
    // Both start from the same odd value, because from_chars leaves its output untouched on
    // failure. A fallback that stored zero or infinity for "1e400" would differ from the 42 kept
    // by the other.
    double mine = 42, theirs = 42;
    const auto m = engine::charconv_fallback::FromChars(text.data(), text.data() + text.size(), mine);
    const auto t = std::from_chars(text.data(), text.data() + text.size(), theirs);
    SCOPED_TRACE(std::string(text));
    EXPECT_EQ(m.ec, t.ec);
    // Compares how far each one read, since a caller goes on parsing from that pointer: for
    // "12abc" both must stop after two characters.
    EXPECT_EQ(m.ptr - text.data(), t.ptr - text.data());
    // NaNs may differ in sign and payload, so it is enough that both are NaN. Other results are
    // compared byte by byte, which also tells -0 from 0, where == would not.
    if (std::isnan(theirs))
      EXPECT_TRUE(std::isnan(mine));
    else
      EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0) << mine << " vs " << theirs;
  }
}

TEST(CharconvFallback, ShortestFloatMatchesTheStandard) {
  // Several values sit where the shorter form changes: 100000 is written 1e+05 because that saves
  // a character, 123456 stays fixed, and 0.001 ties with 1e-03 at five characters, where the fixed
  // form wins.
  const float special[] = {0.f,
                           -0.f,
                           1.f,
                           -1.f,
                           0.1f,
                           0.5f,
                           100000.f,
                           1e10f,
                           123456.f,
                           1234567.f,
                           1e-5f,
                           0.0001f,
                           0.001f,
                           3.14159f,
                           1.5e-7f,
                           16777216.f,
                           2.5f,
                           -0.75f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
  for (float v : special) EXPECT_EQ(CompatShortestFallback(v), CompatShortestStd(v)) << v;
  // Any bit pattern: the digits and the choice between fixed and exponent forms.
  std::mt19937 gen(7);
  // The generator's fixed seed gives the same 20000 patterns on every run, so a failure can be
  // repeated from the bits it prints. Raw patterns also reach subnormal numbers and extreme
  // exponents, which picking evenly from a range would hardly ever hit.
  for (int i = 0; i < 20000; ++i) {
    const auto bits = static_cast<std::uint32_t>(gen());
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isnan(v)) continue;
    // An assertion, so that the first mismatch ends the test and does not print thousands of
    // similar ones.
    ASSERT_EQ(CompatShortestFallback(v), CompatShortestStd(v)) << "bits " << bits;
  }
}

TEST(CharconvFallback, FixedMatchesTheStandardAndReportsAShortBuffer) {
  // Values that lie exactly halfway show the rounding rule: 0.5, 1.5 and 2.5 to no decimals give
  // 0, 2 and 2, and 1.125 to two gives 1.12, each going to the even digit. Others, such as 2.675,
  // only look halfway and round by their exact binary value.
  for (double v : {0.0, -0.0, 0.005, 0.015, 1.125, -2.675, 123456.789, 1e21, 1e308, -1e-300, 0.5, 1.5, 2.5})
    for (int decimals : {0, 1, 2, 6}) {
      // 1e308 has 309 digits before the point; with the point and six decimals it needs 316
      // characters, which fit in 400.
      std::array<char, 400> a{}, b{};
      const auto m = engine::charconv_fallback::ToCharsFixed(a.data(), a.data() + a.size(), v, decimals);
      const auto t = std::to_chars(b.data(), b.data() + b.size(), v, std::chars_format::fixed, decimals);
      EXPECT_EQ(std::string(a.data(), m.ptr), std::string(b.data(), t.ptr)) << v << " to " << decimals;
    }
  // Four characters are too few for "12345" and for "1.2345", so both functions must report the
  // overflow and not return a number cut short.
  std::array<char, 4> small{};
  EXPECT_EQ(engine::charconv_fallback::ToCharsFixed(small.data(), small.data() + small.size(), 12345.0, 0).ec,
            std::errc::value_too_large);
  EXPECT_EQ(engine::charconv_fallback::ToChars(small.data(), small.data() + small.size(), 1.2345f).ec,
            std::errc::value_too_large);
}

}  // namespace
