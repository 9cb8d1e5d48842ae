// config/ads.json: what a good file sets, the one log line each fault gives (naming the file
// and the place) with the default kept, and how each --ads mode bends what was read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CaseName.h"
#include "common/TempDir.h"
#include "platform/adsdk/AdsConfig.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"

namespace adsdk {
namespace {

// Reads the real asset through Load, so an edit to the shipped file that adds a fault or changes
// one of these values fails here. The log capture is made before the load in order to catch what
// the load reports.
TEST(AdsConfig, TheShippedFileReadsCleanlyAndEveryKindFills) {
  engine::LogCapture log;
  const engine::Resources resources({LIGHTER_ASSETS_DIR});
  const AdsConfig c = AdsConfig::Load(resources);
  // The message after << is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
    EXPECT_EQ(c.primary.Of(k).fillRate, 1) << Name(k);
    EXPECT_EQ(c.secondary.Of(k).fillRate, 1) << Name(k);
  }
  EXPECT_EQ(c.placements.at("Android_Banner"), AdKind::Banner);
  EXPECT_EQ(c.placements.at("Android_Interstitial"), AdKind::Interstitial);
  EXPECT_EQ(c.placements.at("Android_Rewarded"), AdKind::Rewarded);
  EXPECT_EQ(c.interstitialCloseSeconds, 5);
  EXPECT_EQ(c.rewardedSeconds, 15);
}

// Each value differs from the built-in default, so a field that was skipped would show. The
// fractions (0.25, 0.5, 0.75, 0.125) are exact in binary, which lets them be compared with == as
// floats.
TEST(AdsConfig, AGoodFileSetsEveryField) {
  engine::LogCapture log;
  const AdsConfig c = AdsConfig::Parse(R"({
    "primary": {"banner": {"fillRate": 0.25, "loadSeconds": 3, "neverAnswers": 0.5},
                "interstitial": {"showFailure": 0.75}, "rewarded": {"loadSeconds": 0}},
    "secondary": {"initialization": {"seconds": 2, "failure": 0.5, "neverAnswers": 0.125},
                  "rewarded": {"fillRate": 0},
                  "placements": {"Video": "interstitial", "Bar": "banner"}},
    "interstitialCloseSeconds": 3, "rewardedSeconds": 30, "reward": {"type": "gems", "amount": 5}})");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(c.primary.banner.fillRate, 0.25f);
  EXPECT_EQ(c.primary.banner.loadSeconds, 3);
  EXPECT_EQ(c.primary.banner.neverAnswers, 0.5f);
  EXPECT_EQ(c.primary.interstitial.showFailure, 0.75f);
  // The interstitial object gives only showFailure; a field left out of an object that is present
  // must keep its default instead of falling to zero.
  EXPECT_EQ(c.primary.interstitial.loadSeconds, AdsConfig{}.primary.interstitial.loadSeconds) << "unset: default";
  EXPECT_EQ(c.primary.rewarded.loadSeconds, 0);
  EXPECT_EQ(c.initialization.seconds, 2);
  EXPECT_EQ(c.initialization.failure, 0.5f);
  EXPECT_EQ(c.initialization.neverAnswers, 0.125f);
  EXPECT_EQ(c.secondary.rewarded.fillRate, 0);
  EXPECT_EQ(c.placements.size(), 2u) << "the file's placements replace the built-in ones";
  EXPECT_EQ(c.placements.at("Video"), AdKind::Interstitial);
  EXPECT_EQ(c.interstitialCloseSeconds, 3);
  EXPECT_EQ(c.rewardedSeconds, 30);
  EXPECT_EQ(c.reward.type, "gems");
  EXPECT_EQ(c.reward.amount, 5);
}

// One row of the table: the case name, the whole text of the config file, and the error lines it
// must give. The lines are compared as a complete list, so an extra line fails as surely as a
// missing one.
struct Fault {
  std::string name;
  std::string text;
  std::vector<std::string> errors;  // exactly these lines, in order
};

class AdsConfigFault : public testing::TestWithParam<Fault> {};

// Each row runs the same checks against a default-constructed config, so a fault in one field must
// leave the other fields listed here at their defaults too.
TEST_P(AdsConfigFault, LogsOneLineNamingTheFileAndThePlaceAndKeepsTheDefault) {
  engine::LogCapture log;
  const AdsConfig c = AdsConfig::Parse(GetParam().text);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), GetParam().errors);
  const AdsConfig d;
  EXPECT_EQ(c.primary.banner.fillRate, d.primary.banner.fillRate);
  EXPECT_EQ(c.primary.banner.loadSeconds, d.primary.banner.loadSeconds);
  EXPECT_EQ(c.secondary.interstitial.showFailure, d.secondary.interstitial.showFailure);
  EXPECT_EQ(c.initialization.seconds, d.initialization.seconds);
  EXPECT_EQ(c.rewardedSeconds, d.rewardedSeconds);
  // In most rows this entry comes from the built-in placements. The PlacementOfNoKind row supplies
  // it in its own table next to two bad entries, so there it shows that a good placement survives
  // its bad neighbours.
  EXPECT_EQ(c.placements.count("Android_Rewarded"), 1u);
}

// Every expected line in the table starts with this; a change to the wording of the prefix is made
// here once.
const std::string kFile = "ads config: config/ads.json";

// Faults come at two levels. Text that does not parse, or whose root is not an object, drops the
// whole file; a bad field loses only itself. In CutShort the second line holds 14 characters, so
// the error is placed one past its end, at column 15. 1e999 is valid JSON syntax but lies beyond a
// double's range of about 1.8e308. In PlacementOfNoKind the line for Num is expected before the
// one for Odd, although the file has them the other way round.
INSTANTIATE_TEST_SUITE_P(
    Table, AdsConfigFault,
    testing::Values(
        Fault{"Empty", "", {kFile + " is not valid JSON (line 1, column 1); using the built-in defaults"}},
        Fault{"CutShort",
              "{\n  \"primary\": {",
              {kFile + " is not valid JSON (line 2, column 15); using the built-in defaults"}},
        Fault{"NotAnObject", "[1, 2]", {kFile + ", /: expected an object, found array; using the built-in defaults"}},
        Fault{"NumberPastDouble",
              R"({"rewardedSeconds": 1e999})",
              {kFile + " is not valid JSON (a number does not fit a double); using the built-in defaults"}},
        Fault{"NetworkNotAnObject",
              R"({"primary": 3})",
              {kFile + ", /primary: expected an object, found number; keeping the defaults there"}},
        Fault{"RateAsText",
              R"({"primary": {"banner": {"fillRate": "high"}}})",
              {kFile + ", /primary/banner/fillRate: expected a number, found string; keeping 1"}},
        Fault{"RateAboveOne",
              R"({"primary": {"banner": {"fillRate": 1.5}}})",
              {kFile + ", /primary/banner/fillRate: 1.5 is not between 0 and 1; keeping 1"}},
        Fault{"NegativeLatency",
              R"({"primary": {"banner": {"loadSeconds": -2}}})",
              {kFile + ", /primary/banner/loadSeconds: -2 is not between 0 and 3600; keeping 1"}},
        Fault{"BannersDoNotFailToShow",
              R"({"secondary": {"banner": {"showFailure": 0.5}}})",
              {kFile + ", /secondary/banner/showFailure: unknown field; ignored"}},
        Fault{"UnknownTopField", R"({"tertiary": {}})", {kFile + ", /tertiary: unknown field; ignored"}},
        Fault{"InitialisationOnThePrimary",
              R"({"primary": {"initialization": {}}})",
              {kFile + ", /primary/initialization: unknown field; ignored"}},
        Fault{"PlacementOfNoKind",
              R"({"secondary": {"placements": {"Android_Rewarded": "rewarded", "Odd": "video", "Num": 3}}})",
              {kFile + ", /secondary/placements/Num: expected \"banner\", \"interstitial\" or \"rewarded\", found 3; "
                       "placement left out",
               kFile + ", /secondary/placements/Odd: expected \"banner\", \"interstitial\" or \"rewarded\", found "
                       "\"video\"; placement left out"}},
        Fault{"RewardTypeNotText",
              R"({"reward": {"type": 1}})",
              {kFile + ", /reward/type: expected a string, found number; keeping \"coins\""}},
        Fault{"RewardedTooShort",
              R"({"rewardedSeconds": 0})",
              {kFile + ", /rewardedSeconds: 0 is not between 1 and 120; keeping 15"}}),
    [](const testing::TestParamInfo<Fault>& p) { return p.param.name; });

// The new temporary directory is the only asset root, so the lookup cannot fall back on the
// shipped file.
TEST(AdsConfig, AMissingFileIsOneErrorNamingItAndTheDefaultsStand) {
  engine::TempDir dir("ads-config-missing");
  engine::LogCapture log;
  const AdsConfig c = AdsConfig::Load(engine::Resources({dir.Path()}));
  EXPECT_EQ(
      log.Texts(engine::LogLevel::Error),
      std::vector<std::string>{"ads config: no file config/ads.json among the assets; using the built-in defaults"});
  EXPECT_EQ(c.primary.rewarded.fillRate, 1);
}

// Takes each mode through Name and back through ParseAdsMode, so the two must change together. The
// capitalised "Normal" is refused although the mode's own name is accepted, so matching is
// case-sensitive.
TEST(AdsMode, NamesReadBackAndOthersAreRefused) {
  for (AdsMode m : {AdsMode::Normal, AdsMode::NoFill, AdsMode::Slow, AdsMode::Offline, AdsMode::Flaky})
    EXPECT_EQ(ParseAdsMode(Name(m)), m) << Name(m);
  EXPECT_EQ(ParseAdsMode("Normal"), std::nullopt);
  EXPECT_EQ(ParseAdsMode(""), std::nullopt);
}

TEST(AdsMode, EachModeBendsTheFileAsItsNameSays) {
  // Every mode below is applied to this same const default config, so no mode's changes carry over
  // into the next.
  const AdsConfig file;
  const AdsConfig normal = WithMode(file, AdsMode::Normal);
  EXPECT_EQ(normal.primary.banner.fillRate, 1);
  EXPECT_FALSE(normal.offline);

  // Only the primary network is emptied; a fill rate of 0 on the secondary as well would leave
  // nothing to fall back on.
  const AdsConfig nofill = WithMode(file, AdsMode::NoFill);
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
    EXPECT_EQ(nofill.primary.Of(k).fillRate, 0) << Name(k);
    EXPECT_EQ(nofill.secondary.Of(k).fillRate, 1) << "the secondary fills: " << Name(k);
  }

  // The new latency goes to the primary alone; the secondary keeps the one from the file.
  const AdsConfig slow = WithMode(file, AdsMode::Slow);
  EXPECT_EQ(slow.primary.banner.loadSeconds, kSlowSeconds);
  EXPECT_GT(kSlowSeconds, 20) << "past the app's banner wait";
  EXPECT_EQ(slow.secondary.banner.loadSeconds, file.secondary.banner.loadSeconds);

  EXPECT_TRUE(WithMode(file, AdsMode::Offline).offline);

  // Flaky reaches both networks and the initialization, and spreads the latencies. Except for the
  // interstitial's fill rate the checks ask only for values above zero, so the exact odds can be
  // tuned without touching this test.
  const AdsConfig flaky = WithMode(file, AdsMode::Flaky);
  EXPECT_EQ(flaky.primary.interstitial.fillRate, 0.5f);
  EXPECT_GT(flaky.secondary.rewarded.neverAnswers, 0);
  EXPECT_GT(flaky.primary.rewarded.showFailure, 0);
  EXPECT_EQ(flaky.primary.banner.showFailure, 0) << "a banner has no show to fail";
  EXPECT_GT(flaky.initialization.failure, 0);
  EXPECT_TRUE(flaky.latencySpread);
}

}  // namespace
}  // namespace adsdk
