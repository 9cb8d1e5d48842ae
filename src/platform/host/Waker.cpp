// A non-blocking pipe: a wake is a byte written (a full pipe is a wake already pending), and a
// sleep ends when the pipe is readable, then takes every byte so the next sleep waits again.
#include "platform/host/Waker.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/host/StopSignal.h"

namespace host {

Waker::Waker() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    read_ = fds[0];
    write_ = fds[1];
  }
}

Waker::~Waker() {
  if (read_ >= 0) close(read_);
  if (write_ >= 0) close(write_);
}

void Waker::Wake() {
  if (write_ < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(write_, &byte, 1);
}

void Waker::SleepUntil(Clock::time_point t) {
  StopSignal::SleepUntil(t, read_);
  char drain[64];
  while (read_ >= 0 && read(read_, drain, sizeof drain) > 0) {
  }
}

}  // namespace host
