// The handler only stores the signal and writes a byte to a pipe (both async-signal-safe);
// sleepers wait on the pipe's read end, so a signal cuts a sleep short.
#include "platform/host/StopSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace host {
namespace {

std::atomic<int> received{0};
int wakeRead = -1, wakeWrite = -1;
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int sig) {
  int none = 0;
  if (!received.compare_exchange_strong(none, sig)) {
    // Asked twice: the default action, now.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  const int saved = errno;
  if (wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
  }
  errno = saved;
}

}  // namespace

void StopSignal::Install() {
  if (wakeWrite >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead = fds[0];
    wakeWrite = fds[1];
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int StopSignal::Received() { return received.load(); }

int StopSignal::Fd() { return wakeRead; }

void StopSignal::SleepUntil(Clock::time_point t, int alsoFd) {
  while (received.load() == 0) {
    const auto left = t - Clock::now();
    if (left <= Clock::duration::zero()) return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    // Without a pipe (not installed) the fd is ignored and this is a plain sleep.
    pollfd wake[2] = {{wakeRead, POLLIN, 0}, {alsoFd, POLLIN, 0}};
#ifdef __EMSCRIPTEN__
    // No ppoll there; the browser's loop never sleeps anyway.
    const int ms = static_cast<int>(std::min<long long>((ns + 999999) / 1000000, 1 << 30));
    static_cast<void>(timeout);
    if (poll(wake, alsoFd >= 0 ? 2 : 1, ms) > 0) return;
#else
    if (ppoll(wake, alsoFd >= 0 ? 2 : 1, &timeout, nullptr) > 0) return;
#endif
  }
}

void StopSignal::Clear() {
  received.store(0);
  if (wakeRead < 0) return;
  char drain[16];
  while (read(wakeRead, drain, sizeof drain) > 0) {
  }
}

}  // namespace host
