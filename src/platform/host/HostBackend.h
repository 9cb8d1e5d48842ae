// What the frame loop needs from a platform: its events applied to the world's input, a draw
// list drawn and presented, the picture saved, the time told. One implementation per backend
// (SDL on the desktop, a phone's, a test's); the loop holds all policy.
#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/host/Waker.h"

namespace engine {
class World;
class DrawList;
}  // namespace engine

namespace host {

using Clock = std::chrono::steady_clock;

// What one poll found beyond the input it applied.
struct PollResult {
  bool quit = false;          // the user or the system asked to end
  bool repaint = false;       // the screen lost or moved its picture (exposed, resized)
  std::vector<bool> focus{};  // the window's focus changes, in order: false lost, true gained
};

// The loop borrows its backend for the whole run.
class HostBackend {
 public:
  virtual ~HostBackend() = default;

  // Applies pending events to the world's input (the world is borrowed for the call).
  virtual PollResult Poll(engine::World& world) = 0;
  // Draws one frame; nothing shows until Present. `afresh`: repaint all of it, whatever the
  // target holds from before.
  virtual void Draw(const engine::DrawList& list, bool afresh) = 0;
  virtual void Present() = 0;
  // The frame last drawn, before its present, as PNG; false (logged) when it cannot be saved.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
  // Whether Present waits for the display, so a presented frame needs no sleep after it.
  virtual bool VsyncPaces() const = 0;
  virtual Clock::time_point Now() const { return Clock::now(); }
  // Sleeps until `t`; a stop signal (StopSignal) or a Wake cuts it short.
  virtual void SleepUntil(Clock::time_point t) { waker_.SleepUntil(t); }
  // Sleeps until `t` or until an event is pending, whichever comes first; the event stays for
  // the next Poll. A backend that cannot wait on its events just sleeps. A stop signal and a
  // Wake must cut it short too.
  virtual void WaitUntil(Clock::time_point t) { SleepUntil(t); }
  // Ends the current sleep or wait at once, or the next one when none runs now: work was
  // handed to the loop from another thread. Any thread may call it; it never blocks.
  virtual void Wake() { waker_.Wake(); }

 private:
  Waker waker_;
};

}  // namespace host
