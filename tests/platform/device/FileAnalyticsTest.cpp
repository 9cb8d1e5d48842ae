// Analytics as JSON lines in the data folder: every event reads back as recorded whatever
// its text holds, the file is rotated before it passes its limit, and failures are logged
// once and never thrown.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "platform/device/FileAnalytics.h"
#include "platform/engine/core/Log.h"

using namespace device;
using engine::LogLevel;

namespace {

// Reads through getline, so the newlines are stripped and a final newline adds no empty entry. A
// file that cannot be opened gives an empty vector, which is why tests that need the first line
// use at(0), which throws instead of reading out of bounds.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// 2024-05-01T12:00:00.123Z
std::chrono::system_clock::time_point FixedTime() {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1714564800123));
}

// The folder is declared before the analytics that writes into it: members are built in this order
// and destroyed in reverse, so the folder outlasts its user. The limit of 262144 bytes is far
// above what the tests using this instance write, so none of them rotates by accident.
struct FileAnalyticsTest : ::testing::Test {
  engine::TempDir dir{"analytics"};
  FileAnalytics analytics{dir.Path(), 256 * 1024, FixedTime};
};

TEST_F(FileAnalyticsTest, WritesOneLineAnEventWithTimeNameAndParams) {
  analytics.Record("rate_us", {{"confirm", 5}});
  analytics.Record("opened");
  // Comparing raw text rather than parsed JSON also pins the key order and the empty "params"
  // object of an event without parameters.
  EXPECT_EQ(Lines(dir.Path() / "analytics.jsonl"),
            (std::vector<std::string>{R"({"time":"2024-05-01T12:00:00.123Z","name":"rate_us","params":{"confirm":5}})",
                                      R"({"time":"2024-05-01T12:00:00.123Z","name":"opened","params":{}})"}));
}

TEST_F(FileAnalyticsTest, EveryEventReadsBackAsRecordedWhateverItsTextHolds) {
  // The explicit length of 8 keeps the NUL and what follows it; a plain literal would end at
  // "nul".
  const std::vector<RecordingAnalytics::Event> events = {
      {"rate_us", {{"feedback_2", "It said \"great\"\nthen\r\ncrashed\t\\o/"}}},
      {"ctl\x01\x1f\x7f", {{"k\"ey", std::string("nul\0byte", 8)}}},
      {"Привет 🔥", {{"ключ", "значение ✓"}, {"n", INT_MIN}, {"m", INT_MAX}}},
      {"", {{"", ""}}},
  };
  for (const auto& e : events) analytics.Record(e.name, e.params);
  const std::vector<std::string> lines = Lines(analytics.File());
  // Written raw, the two line breaks in the first event would turn four lines into six. The
  // assertion also stops the loop below from indexing past the end.
  ASSERT_EQ(lines.size(), events.size()) << "a newline in the text stays inside its line";
  for (std::size_t i = 0; i < events.size(); ++i) {
    const nlohmann::json line = nlohmann::json::parse(lines[i]);
    RecordingAnalytics::Event read{line["name"], {}};
    // Each value is rebuilt with the type its JSON has, so the comparison fails if a number was
    // written as a string or the reverse.
    for (const auto& [key, value] : line["params"].items())
      read.params[key] = value.is_number() ? AnalyticsValue(value.get<int>())
                                           : AnalyticsValue(value.get<std::string>());
    EXPECT_EQ(read, events[i]) << lines[i];
  }
}

// The byte 0xff occurs nowhere in UTF-8, and 0xc3 opens a two-byte sequence that the string ends
// before completing. Each becomes U+FFFD, the bytes EF BF BD, so the line still parses.
TEST_F(FileAnalyticsTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  analytics.Record("bad\xff", {{"v", "a\xc3"}});
  const nlohmann::json line = nlohmann::json::parse(Lines(analytics.File()).at(0));
  EXPECT_EQ(line["name"], "bad\xEF\xBF\xBD");
  EXPECT_EQ(line["params"]["v"], "a\xEF\xBF\xBD");
}

TEST_F(FileAnalyticsTest, RotatesBeforeTheFilePassesItsLimitKeepingWholeLines) {
  // Each line is 80 bytes: two fit under the limit of 200, a third does not.
  FileAnalytics small(dir.Path(), 200, FixedTime);
  // Events 0 and 1 take 160 bytes; event 2 would make 240, so the file is rotated first. The same
  // happens before 4 and before 6, and each rotation replaces the older file, which leaves 4 and 5
  // there and 6 in the current one.
  for (int i = 0; i < 7; ++i) small.Record("e", {{"i", i}, {"pad", "xxxxxxx"}});
  // Adds back the newline that getline removed, since it counts towards the limit.
  ASSERT_EQ(Lines(small.File()).at(0).size() + 1, 80u);
  auto indices = [](const std::filesystem::path& file) {
    std::vector<int> out;
    for (const std::string& line : Lines(file)) out.push_back(nlohmann::json::parse(line)["params"]["i"]);
    return out;
  };
  EXPECT_EQ(indices(small.OlderFile()), (std::vector<int>{4, 5}));
  EXPECT_EQ(indices(small.File()), std::vector<int>{6});
  EXPECT_LE(std::filesystem::file_size(small.File()), 200u);
}

TEST_F(FileAnalyticsTest, AnEventTooBigForTheFileIsDroppedWithAWarning) {
  FileAnalytics small(dir.Path(), 200, FixedTime);
  engine::LogCapture log;
  small.Record("feedback", {{"text", std::string(300, 'a')}});
  small.Record("next");
  EXPECT_EQ(Lines(small.File()).size(), 1u);
  // The 375 bytes are 374 of JSON, 300 of them the text, plus the newline.
  EXPECT_TRUE(
      log.Has(LogLevel::Warning, "analytics: event \"feedback\" dropped: 375 bytes, over the file's limit of 200"));
}

TEST_F(FileAnalyticsTest, AFolderThatCannotBeWrittenIsLoggedOnceAndNothingIsThrown) {
  const std::filesystem::path notAFolder = dir.Path() / "taken";
  // A regular file at the folder's path makes every write below it fail. The temporary stream
  // closes at the end of the statement, so the file exists before the analytics is built.
  std::ofstream(notAFolder) << "a file where the folder should be";
  FileAnalytics broken(notAFolder, 256 * 1024, FixedTime);
  engine::LogCapture log;
  EXPECT_NO_THROW(broken.Record("a"));
  EXPECT_NO_THROW(broken.Record("b"));
  const std::vector<std::string> errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "analytics: cannot write " + (notAFolder / "analytics.jsonl").string() +
                           ": Not a directory (the event is dropped; further failures are not logged)");
}

}  // namespace
