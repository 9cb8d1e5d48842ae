// Ending the app from outside: SIGTERM and SIGINT set a flag that the host loop reads after
// each frame, ending the run as a quit request does, and wake a loop that sleeps. A second
// signal while the first is being handled ends the process at once. Process-wide; POSIX.
#pragma once

#include "platform/host/HostBackend.h"

namespace host {

class StopSignal {
 public:
  // Takes SIGTERM and SIGINT for the rest of the process; again changes nothing. Call before
  // anything else installs handlers for them (SDL keeps handlers it finds in place).
  static void Install();
  // The signal number that asked to stop, or 0.
  static int Received();
  // Sleeps until `t`, or less once a stop signal has arrived or `alsoFd` (when not -1) is
  // readable; reads nothing from it.
  static void SleepUntil(Clock::time_point t, int alsoFd = -1);
  // Readable once a stop signal has arrived, for a thread that waits on it with poll(); -1
  // before Install.
  static int Fd();
  // Forgets a received signal, so a later run in the same process starts fresh (tests).
  static void Clear();
};

}  // namespace host
