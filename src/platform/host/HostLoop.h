// The backend-neutral frame loop: polls the backend, steps the world (on fixed 1/60 s steps
// under a script), builds the draw list with the inspector overlay (F1), draws and presents
// only a picture that differs from the one on screen, takes screenshots, paces to 60 frames a
// second, writes the scene dump and the frame statistics at the end. While the world says
// nothing would change (World::QuietUntil), an open-ended run sleeps until that moment or
// the next input, and the clock jumps over the frames it slept through. Whatever the backend or a
// hook throws is logged and the loop goes on. It ends on the backend's quit, after `frames`,
// after a script's last event, or after the frame in which the app asked to quit or a
// SIGTERM or SIGINT came (StopSignal). Run blocks; a browser's main-loop callback calls
// Tick once per frame instead and Finish after the last.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/input/InputScript.h"
#include "platform/engine/render/DrawList.h"
#include "platform/host/HostBackend.h"

namespace engine {
class World;
}

namespace host {

struct RunOptions {
  int frames = 0;                              // 0: until the backend reports a quit
  std::filesystem::path screenshot;            // saved from the last of `frames`; empty: none
  float maxStep = 0.1f;                        // longest real step handed to the world, seconds
  Clock::time_point startedAt = Clock::now();  // the "first frame after" line counts from here
  // Plays scripted input on a fixed 1/60 s step, so a run is the same every time; without
  // `frames` the run ends just after the script's last event.
  std::optional<engine::InputScript> script;
  std::filesystem::path dump;  // the scene tree as JSON, written at exit; empty: none
  bool fixedStep = false;      // step 1/60 s a frame, as under a script, whatever the clock says
  // Sleep through frames that would change nothing. Only a run without `frames` and without
  // a script does: those count and time their frames one by one.
  bool skipIdleFrames = true;
  // The longest idle sleep, a safety net: what changes without input says when (the world's
  // QuietUntil) or wakes the loop (World::Wake, as a main-thread post does).
  Clock::duration longestIdle = std::chrono::seconds(10);
};

// What the loop did, for the log line at its end and for tests.
struct RunStats {
  int frames = 0;     // world steps
  int presented = 0;  // frames drawn and presented
  int idleWaits = 0;  // sleeps through frames that would have changed nothing
};

// Borrows the backend and the world, which must outlive it.
class HostLoop {
 public:
  // The world's wake-up (World::Wake) reaches the backend's wait until Finish.
  HostLoop(HostBackend& backend, engine::World& world, RunOptions options = {});
  ~HostLoop();
  HostLoop(const HostLoop&) = delete;
  HostLoop& operator=(const HostLoop&) = delete;

  // Frames until the run ends, paced, then Finish: 0 when it ended normally, 1 when the
  // screenshot or the dump could not be written.
  int Run();
  // One frame; false once the run should end (a quit, the last frame). Does not sleep.
  bool Tick();
  // When the next frame should start if the caller paces (Run does); none: at once, vsync
  // paced the last one.
  std::optional<Clock::time_point> WakeAt() const { return wakeAt_; }
  // Whether the frames until WakeAt would change nothing, so input may end the wait early
  // (Run then waits on the backend's events).
  bool Idle() const { return idle_; }
  // Ends the run: the focus hook, the dump, the statistics line; the exit code as Run's. Once.
  int Finish();

  const RunStats& Stats() const { return stats_; }
  // The inspector overlay over the scene (F1).
  bool OverlayShown() const { return overlay_; }
  void ShowOverlay(bool shown) { overlay_ = shown; }

  // The window's focus: true as the run begins (back after an earlier run's end), then each
  // change the backend reports, and false as the run ends (quitting counts as losing it). On
  // the loop's thread; whatever it throws is logged. Set before the first frame.
  std::function<void(bool hasFocus)> onFocusChanged;
  // Once, right after the first frame is shown: for start-up work that frame does not need.
  // On the loop's thread; whatever it throws is logged.
  std::function<void()> afterFirstFrame;
  // Asked after each frame: true ends the run after that frame, as a normal end.
  std::function<bool()> quitRequested;

 private:
  void FocusChanged(bool hasFocus);
  void SaveShot(const std::filesystem::path& file);

  HostBackend& backend_;
  engine::World& world_;
  RunOptions options_;
  std::optional<engine::ScriptPlayer> player_;
  engine::DrawList list_;   // the frame being made
  engine::DrawList shown_;  // the frame on screen
  RunStats stats_;
  Clock::time_point loopStart_, last_, nextSlot_;
  std::optional<Clock::time_point> wakeAt_;
  double workMs_ = 0;
  int result_ = 0;
  bool overlay_ = false;
  bool idle_ = false;  // the loop is waiting through frames that change nothing
  bool stale_ = true;  // the screen must be drawn afresh whatever the draw list says
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace host
