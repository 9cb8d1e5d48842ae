// Start-up timestamps: with LIGHTER_STARTUP_TRACE set in the environment, each Mark logs how
// long after the process's start (the first Mark's clock) a step ended. Silent otherwise.
#pragma once

#include <string_view>

namespace host {

class StartupTrace {
 public:
  // Logs "start-up: <step> at <ms> ms" when tracing; from any thread.
  static void Mark(std::string_view step);
  static bool Enabled();
};

}  // namespace host
