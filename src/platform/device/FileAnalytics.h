// Analytics on the desktop: each event is one JSON line appended to `analytics.jsonl` in the
// data folder, {"time":"2024-05-01T12:00:00.123Z","name":"rate_us","params":{"confirm":5}}.
// Leans on nlohmann-json for the escaping and on the C library's files.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/device/Analytics.h"

namespace device {

// Bounded by rotation: when an event would take the file past `maxBytes`, the file becomes
// `analytics.1.jsonl` (replacing the one before) and a new one is started, so at most about
// twice `maxBytes` stays on disk and no line is ever rewritten or cut. An event whose line
// alone is over `maxBytes` is dropped with a warning. Text that is not valid UTF-8 is
// written with U+FFFD in place of the bad bytes. A failed write drops the event and is
// logged once per object. Never throws; safe to use from several threads.
class FileAnalytics : public Analytics {
 public:
  using Now = std::function<std::chrono::system_clock::time_point()>;

  explicit FileAnalytics(
      std::filesystem::path folder, std::uintmax_t maxBytes = 256 * 1024,
      Now now = [] { return std::chrono::system_clock::now(); });

  void Record(std::string_view name, const AnalyticsParams& params = {}) override;

  const std::filesystem::path& File() const { return file_; }
  const std::filesystem::path& OlderFile() const { return older_; }

 private:
  // Appends one line, rotating first when it would not fit; false with `error` set on failure.
  bool Append(const std::string& line, std::string& error);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::filesystem::path older_;
  std::uintmax_t maxBytes_;
  Now now_;
  std::mutex mutex_;
  bool failureLogged_ = false;
};

// The time as ISO 8601 in UTC with milliseconds: "2024-05-01T12:00:00.123Z".
std::string UtcTimestamp(std::chrono::system_clock::time_point t);

}  // namespace device
