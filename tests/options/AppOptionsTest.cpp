// The flag parser: what it accepts, and the one-line reason it gives for what it refuses.
#include <gtest/gtest.h>

#include "AppOptions.h"
#include "common/CaseName.h"

namespace options {
namespace {

// Hands ParseCommandLine short argument lists and checks the ParseResult that comes back. For
// accepted input each test first asserts that options is filled, then reads the fields from it.
// Refused input runs through one table of Refused rows, where options must be empty and error must
// match the row's text letter for letter. The lists carry no program name: their first element is
// already an argument.
TEST(CommandLine, DefaultsWithNoArguments) {
  const ParseResult r = ParseCommandLine(std::vector<std::string>{});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->scene, "main");
  EXPECT_EQ(r.options->frames, 0);
  EXPECT_EQ(r.options->dump, "");
  EXPECT_EQ(r.options->seed, 1u);
  EXPECT_EQ(r.options->windowWidth, 540);
  EXPECT_EQ(r.options->windowHeight, 960);
  EXPECT_FALSE(r.options->testMode);
  EXPECT_FALSE(r.options->noLinks);
  EXPECT_FALSE(r.options->help);
  EXPECT_EQ(r.options->ads, "normal");
}

// --monkey is left to its own test because it is refused beside --frames. Here --test-mode is
// followed directly by --frames, so a switch that took the next argument as its value would lose
// the frame count.
TEST(CommandLine, ReadsEveryFlag) {
  const ParseResult r = ParseCommandLine(
      {"--data-dir", "/tmp/d",       "--assets",  "/a",     "--lang",         "ru",     "--test-mode", "--frames",
       "120",        "--screenshot", "out/s.png", "--dump", "out/scene.json", "--seed", "42",          "--scene",
       "gallery",    "--size",       "1080x1920", "--help", "--no-links"});
  ASSERT_TRUE(r.options) << r.error;
  const AppOptions& o = *r.options;
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetsDir, "/a");
  EXPECT_EQ(o.lang, "ru");
  EXPECT_TRUE(o.testMode);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.screenshot, "out/s.png");
  EXPECT_EQ(o.dump, "out/scene.json");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.scene, "gallery");
  EXPECT_EQ(o.windowWidth, 1080);
  EXPECT_EQ(o.windowHeight, 1920);
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(o.noLinks);
}

TEST(CommandLine, AdsTakesEachOfItsModes) {
  for (const char* mode : {"normal", "nofill", "slow", "offline", "flaky"}) {
    const ParseResult r = ParseCommandLine({"--ads", mode});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->ads, mode);
  }
}

// The count stays in monkey and is not copied to frames, which keeps its default of 0.
TEST(CommandLine, MonkeyTakesItsFrameCount) {
  const ParseResult r = ParseCommandLine({"--monkey", "5000", "--seed", "7", "--scene", "gallery"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->monkey, 5000);
  EXPECT_EQ(r.options->frames, 0);
}

// One command line to refuse, with the complete message expected for it.
struct Refused {
  std::vector<std::string> args;
  std::string error;
};

class CommandLineRefuses : public testing::TestWithParam<Refused> {};

TEST_P(CommandLineRefuses, WithAMessageNamingTheFlag) {
  const ParseResult r = ParseCommandLine(GetParam().args);
  EXPECT_FALSE(r.options);
  EXPECT_EQ(r.error, GetParam().error);
}

// An empty value counts as a missing one. '12abc' catches a number parser that stops at the first
// bad character, and 99999999999 is too large for 32 bits. 'EN' and 'NoFill' show that values are
// matched by case. The last rows hold flags that are valid alone but clash together.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRefuses,
    testing::Values(
        Refused{{"--fullscreen"}, "unknown argument '--fullscreen'"}, Refused{{"main"}, "unknown argument 'main'"},
        Refused{{"--frames"}, "--frames needs a value"}, Refused{{"--dump"}, "--dump needs a value"},
        Refused{{"--dump", ""}, "--dump needs a value"}, Refused{{"--data-dir", ""}, "--data-dir needs a value"},
        Refused{{"--frames", "0"}, "--frames needs a whole number above 0, not '0'"},
        Refused{{"--frames", "-5"}, "--frames needs a whole number above 0, not '-5'"},
        Refused{{"--frames", "12abc"}, "--frames needs a whole number above 0, not '12abc'"},
        Refused{{"--frames", "99999999999"}, "--frames needs a whole number above 0, not '99999999999'"},
        Refused{{"--seed", "x"}, "--seed needs a whole number above 0, not 'x'"},
        Refused{{"--lang", "de"}, "--lang must be 'en' or 'ru', not 'de'"},
        Refused{{"--lang", "EN"}, "--lang must be 'en' or 'ru', not 'EN'"},
        Refused{{"--size", "540"}, "--size needs WIDTHxHEIGHT in pixels, like 540x960, not '540'"},
        Refused{{"--size", "0x960"}, "--size needs WIDTHxHEIGHT in pixels, like 540x960, not '0x960'"},
        Refused{{"--size", "540x"}, "--size needs WIDTHxHEIGHT in pixels, like 540x960, not '540x'"},
        Refused{{"--monkey", "0"}, "--monkey needs a whole number of frames above 0, not '0'"},
        Refused{{"--ads"}, "--ads needs a value"},
        Refused{{"--ads", "none"}, "--ads must be one of normal, nofill, slow, offline or flaky, not 'none'"},
        Refused{{"--ads", "NoFill"}, "--ads must be one of normal, nofill, slow, offline or flaky, not 'NoFill'"},
        Refused{{"--monkey", "100", "--script", "s.txt"}, "--monkey and --script cannot be combined"},
        Refused{{"--monkey", "100", "--frames", "10"}, "--monkey sets the number of frames; drop --frames"},
        // The first fault is the one reported.
        Refused{{"--frames", "10", "--bogus", "--lang", "xx"}, "unknown argument '--bogus'"}),
    [](const testing::TestParamInfo<Refused>& p) {
      // GoogleTest needs a unique name per row, made of letters, digits and underscores. The
      // arguments are joined with '_': {"--frames", "-5"} passes "frames" and then "Minus5"
      // through casename::Words.
      std::string name;
      // Copied, not referenced, because the steps below rewrite it and the row is const.
      for (std::string arg : p.param.args) {
        if (arg.rfind("--", 0) == 0) arg.erase(0, 2);
        if (arg.empty()) arg = "Empty";
        // Must come after the "--" is cut off, or the flag --frames itself would turn into
        // "Minus-frames".
        if (arg[0] == '-') arg = "Minus" + arg.substr(1);
        name += (name.empty() ? "" : "_") + casename::Words(arg);
      }
      return name;
    });

}  // namespace
}  // namespace options
