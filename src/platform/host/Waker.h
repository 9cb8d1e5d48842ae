// A wake-up that any thread can raise for a thread that sleeps on it, alongside the stop
// signal: work handed to the frame loop from elsewhere ends the loop's idle sleep. POSIX.
#pragma once

#include <chrono>

namespace host {

using Clock = std::chrono::steady_clock;

class Waker {
 public:
  Waker();
  ~Waker();
  // A copy has a wake-up of its own, so a backend holding one stays copyable.
  Waker(const Waker&) : Waker() {}
  Waker& operator=(const Waker&) { return *this; }

  // Ends the current sleep, or the next one when none runs now. Any thread; never blocks.
  void Wake();
  // Sleeps until `t`, a Wake or a stop signal (StopSignal), whichever comes first.
  void SleepUntil(Clock::time_point t);

 private:
  int read_ = -1, write_ = -1;  // a pipe; -1 when none could be made (then a plain sleep)
};

}  // namespace host
