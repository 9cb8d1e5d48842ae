// The engine's log: information, warning and error lines to stderr and to any capture.
// Process-wide; captures are how tests assert on exact messages.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);
  // Logs the exception being handled as an error, "<context>: <what>" (the context alone for
  // one that is no std::exception). The one place that turns a caught exception into a line:
  // call it only inside a catch block.
  static void Thrown(std::string_view context);

  // Lines below this level are not printed to stderr (captures still see them).
  static void SetPrintLevel(LogLevel level);
  static void SetQuiet(bool quiet);
};

// Records every line written while it lives; nests. Not printed twice: a capture only listens.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view text) const;
  bool Has(LogLevel level, std::string_view text) const;
  void Clear();

 private:
  friend class Log;
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
