#include "platform/host/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/core/Log.h"

namespace host {
namespace {

// Set as the program loads, just before main, where the first frame's log line counts from.
const auto gStart = std::chrono::steady_clock::now();

}  // namespace

bool StartupTrace::Enabled() {
  static const bool enabled = [] {
    const char* v = std::getenv("LIGHTER_STARTUP_TRACE");
    return v && *v && std::string(v) != "0";
  }();
  return enabled;
}

void StartupTrace::Mark(std::string_view step) {
  if (!Enabled()) return;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStart).count();
  char at[32];
  std::snprintf(at, sizeof at, "%.2f", ms);
  engine::Log::Info("start-up: " + std::string(step) + " at " + at + " ms");
}

}  // namespace host
