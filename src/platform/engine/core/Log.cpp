// Log sinks: stderr with a level prefix, plus every live capture.
#include "platform/engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// The sinks shared by the whole process; `mutex` guards every other field. The captures are
// borrowed pointers: a LogCapture enters itself on construction and takes itself out on
// destruction.
struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  LogLevel printLevel = LogLevel::Info;
  bool quiet = false;
};

// Built on first use, so logging works even during static initialisation. A static capture calls
// this in its constructor, so the state is also destroyed after it.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Thrown(std::string_view context) {
  try {
    // Rethrows the current exception only to sort it by type. With none being handled, this would
    // end the program.
    throw;
  } catch (const std::exception& e) {
    Error(std::string(context) + ": " + e.what());
  } catch (...) {
    Error(context);
  }
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // Held through the whole write, so lines from several threads reach captures and stderr in one
  // order. The capture's own mutex is taken second; keep that order to avoid a deadlock.
  std::lock_guard lock(s.mutex);
  for (LogCapture* c : s.captures) {
    std::lock_guard inner(c->mutex_);
    c->lines_.push_back({level, std::string(text)});
  }
  // Quiet and the print level are tested after the captures were served, so they affect stderr
  // alone.
  if (!s.quiet && level >= s.printLevel) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}

void Log::SetPrintLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().printLevel = level;
}

void Log::SetQuiet(bool quiet) {
  std::lock_guard lock(State().mutex);
  State().quiet = quiet;
}

LogCapture::LogCapture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

// Waits for a running Write, which holds the same mutex while it uses the capture pointers;
// afterwards no Write can reach this object.
LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

// Matches a part of a line at any level, whereas Has wants the exact level and the whole text.
bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
