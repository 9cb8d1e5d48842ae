// Events as JSON lines, the file rotated when it grows past its limit.
#include "platform/device/FileAnalytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/core/Log.h"

namespace device {
namespace fs = std::filesystem;

// Turns each event into one JSON line and appends it to a file of bounded size. Record builds the
// line before it takes the mutex, then checks its length and hands it to Append, which rotates if
// needed, opens, writes and closes on every call. No file handle is kept between events, and the
// mutex covers both the file work and the flag that mutes repeated errors.
std::string UtcTimestamp(std::chrono::system_clock::time_point t) {
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count();
  // Integer division rounds towards zero, so times before 1970 need the shift by 999. At -1 ms
  // this gives second -1 and leaves 999 ms for the text, where plain division would give second 0
  // and -1 ms.
  const auto seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms - seconds * 1000LL));
  return text;
}

FileAnalytics::FileAnalytics(fs::path folder, std::uintmax_t maxBytes, Now now)
    : folder_(std::move(folder)),
      file_(folder_ / "analytics.jsonl"),
      older_(folder_ / "analytics.1.jsonl"),
      maxBytes_(maxBytes),
      now_(std::move(now)) {}

void FileAnalytics::Record(std::string_view name, const AnalyticsParams& params) {
  try {
    // In the order the line is read: time, name, params.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& entry : params) std::visit([&](const auto& v) { values[entry.first] = v; }, entry.second);
    const nlohmann::ordered_json event = {
        {"time", UtcTimestamp(now_())}, {"name", name}, {"params", std::move(values)}};
    // By default dump throws on text that is not valid UTF-8; the replace handler keeps the event.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    // Checked before Append, because such a line would not fit even an empty file and would rotate
    // the current one for nothing.
    if (line.size() > maxBytes_) {
      const nlohmann::json shownName = name.substr(0, 80);
      engine::Log::Warning(
          "analytics: event " + shownName.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
          " dropped: " + std::to_string(line.size()) + " bytes, over the file's limit of " + std::to_string(maxBytes_));
      return;
    }
    std::string error;
    // Append runs for every event, even after a failure; the flag silences only the log line.
    if (Append(line, error) || failureLogged_) return;
    failureLogged_ = true;
    engine::Log::Error("analytics: cannot write " + file_.string() + ": " + error +
                       " (the event is dropped; further failures are not logged)");
  } catch (...) {
    engine::Log::Thrown("analytics: event dropped");
  }
}

bool FileAnalytics::Append(const std::string& line, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  std::uintmax_t size = fs::file_size(file_, ec);
  // A missing file reports an error and a huge size, so it is counted as empty.
  if (ec) size = 0;
  // With a limit of 100 and 60 bytes on disk, a line of 40 still fits and one of 41 rotates.
  if (size > 0 && size + line.size() > maxBytes_) {
    fs::rename(file_, older_, ec);
    if (ec) {
      error = "cannot rotate it to " + older_.filename().string() + ": " + ec.message();
      return false;
    }
    size = 0;
  }
  std::FILE* out = std::fopen(file_.c_str(), "ab");
  if (!out) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
  // Saved at once, since fclose may overwrite errno.
  const int writeErrno = errno;
  // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close
  // after a good fwrite.
  const bool closed = std::fclose(out) == 0;
  if (written && closed) return true;
  error = std::strerror(written ? errno : writeErrno);
  // A line cut short would run into the next one: the file goes back to its last whole line.
  fs::resize_file(file_, size, ec);
  return false;
}

}  // namespace device
