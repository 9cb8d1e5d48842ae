// The frame loop's policy. Without vsync, or when a frame is not presented, frames are paced
// to 60 a second by slots counted from the last, so a late frame is not caught up.
#include "platform/host/HostLoop.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <utility>

#include "platform/engine/core/Log.h"
#include "platform/engine/diag/InspectorOverlay.h"
#include "platform/engine/diag/SceneDump.h"
#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/host/StartupTrace.h"
#include "platform/host/StopSignal.h"

namespace host {
namespace {

constexpr auto kPace = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
constexpr double kPaceSeconds = 1.0 / 60.0;
constexpr double kIdleMargin = 0.001;
constexpr float kScriptStep = 1.f / 60.f;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string Fixed(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Runs `fn`, logging whatever it throws under `what`; false when it threw.
template <class Fn>
bool Guarded(const char* what, Fn&& fn) {
  try {
    fn();
    return true;
  } catch (...) {
    engine::Log::Thrown(std::string(what) + ": uncaught exception");
  }
  return false;
}

}  // namespace

HostLoop::HostLoop(HostBackend& backend, engine::World& world, RunOptions options)
    : backend_(backend), world_(world), options_(std::move(options)) {
  // The platform's sensor reaches the input whatever the scene asked for.
  world_.Service<engine::AccelerometerFeed>();
  if (options_.script) player_.emplace(*options_.script);
  world_.SetWaker([&backend] { backend.Wake(); });
}

HostLoop::~HostLoop() {
  if (!finished_) world_.SetWaker({});
}

void HostLoop::FocusChanged(bool hasFocus) {
  if (onFocusChanged) Guarded(hasFocus ? "focus gained" : "focus lost", [&] { onFocusChanged(hasFocus); });
}

void HostLoop::SaveShot(const std::filesystem::path& file) {
  if (backend_.SaveScreenshot(file))
    engine::Log::Info("screenshot: " + file.string());
  else
    result_ = 1;
}

int HostLoop::Run() {
  while (Tick()) {
    if (!wakeAt_) continue;
    if (idle_)
      backend_.WaitUntil(*wakeAt_);
    else
      backend_.SleepUntil(*wakeAt_);
  }
  return Finish();
}

bool HostLoop::Tick() {
  wakeAt_.reset();
  const bool wasIdle = std::exchange(idle_, false);
  if (!started_) {
    // The run's clock starts with its first frame, however long after construction that is.
    started_ = true;
    loopStart_ = last_ = nextSlot_ = backend_.Now();
    FocusChanged(true);
  }
  PollResult polled;
  if (!Guarded("events", [&] { polled = backend_.Poll(world_); })) polled = {};
  for (bool hasFocus : polled.focus) FocusChanged(hasFocus);
  if (polled.repaint) stale_ = true;
  if (polled.quit) return false;
  if (engine::Input::Of(world_).KeyPressedThisFrame(engine::Key::F1)) overlay_ = !overlay_;

  const Clock::time_point frameStart = backend_.Now();
  float dt = std::clamp(std::chrono::duration<float>(frameStart - last_).count(), 0.f, options_.maxStep);
  if (wasIdle) {
    // The frames slept through changed nothing: their time passes at once, whole, and this
    // frame steps as a paced one would.
    const double elapsed = std::max(0.0, std::chrono::duration<double>(frameStart - last_).count());
    dt = static_cast<float>(std::min(elapsed, kPaceSeconds));
    world_.SkipTime(elapsed - dt);
  }
  last_ = frameStart;
  std::vector<std::string> shots;
  if (player_ || options_.fixedStep) dt = kScriptStep;
  if (player_) shots = player_->Apply(world_, world_.GetClock().realtime + dt + 1e-6);
  const bool scriptDone = player_ && options_.frames == 0 && player_->Finished() &&
                          world_.GetClock().realtime + dt > options_.script->EndTime() + kScriptStep;
  const bool lastFrame = (options_.frames > 0 && stats_.frames + 1 >= options_.frames) || scriptDone;
  const bool finalShot = lastFrame && !options_.screenshot.empty();
  bool presented = false;
  // A frame that threw may have left the target half drawn: the next one repaints it all.
  const bool whole = Guarded("frame", [&] {
    world_.Step(dt);
    if (stats_.frames == 0) StartupTrace::Mark("first step");
    engine::BuildDrawList(world_, list_);
    if (stats_.frames == 0) StartupTrace::Mark("first draw list");
    if (overlay_) engine::DrawInspectorOverlay(world_, list_, engine::Input::Of(world_).PointerPosition());
    // The same picture as on screen: nothing to draw (screenshots read a fresh target).
    if (!stale_ && shots.empty() && !finalShot && list_ == shown_) return;
    backend_.Draw(list_, stale_);
    if (stats_.frames == 0) StartupTrace::Mark("first draw");
    for (const std::string& shot : shots) SaveShot(shot);
    if (finalShot) SaveShot(options_.screenshot);
    backend_.Present();
    std::swap(list_, shown_);
    stale_ = false;
    presented = true;
    ++stats_.presented;
  });
  if (!whole) stale_ = true;
  const Clock::time_point frameEnd = backend_.Now();
  workMs_ += Milliseconds(frameEnd - frameStart);
  ++stats_.frames;
  if (stats_.frames == 1) {
    engine::Log::Info("first frame after " + Fixed(Milliseconds(frameEnd - options_.startedAt), 1) + " ms");
    if (afterFirstFrame) Guarded("after the first frame", afterFirstFrame);
  }
  bool quit = false;
  if (quitRequested) Guarded("quit", [&] { quit = quitRequested(); });
  if (const int signal = StopSignal::Received()) {
    engine::Log::Info(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
    quit = true;
  }
  if (lastFrame || quit) return false;
  // Vsync paces a presented frame; anything else sleeps to the start of its next slot.
  const Clock::time_point now = backend_.Now();
  nextSlot_ = std::max(nextSlot_ + kPace, now);
  if (backend_.VsyncPaces() && presented)
    nextSlot_ = now;
  else
    wakeAt_ = nextSlot_;
  if (!player_ && options_.frames == 0 && options_.skipIdleFrames && whole) {
    double quiet = world_.GetClock().realtime;
    Guarded("idle", [&] { quiet = world_.QuietUntil(); });
    // The world's realtime stands at this frame's start. A little past the moment, so that a
    // wait due then is due for certain in the frame that wakes for it.
    const double ahead = quiet - world_.GetClock().realtime + kIdleMargin;
    if (ahead > 2 * kPaceSeconds) {
      const Clock::time_point until =
          ahead >= std::chrono::duration<double>(options_.longestIdle).count()
              ? frameStart + options_.longestIdle
              : frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ahead));
      if (until > nextSlot_) {
        idle_ = true;
        wakeAt_ = until;
        ++stats_.idleWaits;
      }
    }
  }
  return true;
}

int HostLoop::Finish() {
  if (finished_) return result_;
  finished_ = true;
  world_.SetWaker({});
  FocusChanged(false);
  if (player_) world_.Service<engine::AccelerometerFeed>().SetScripted(std::nullopt);
  if (options_.frames > 0 && stats_.frames < options_.frames && !options_.screenshot.empty()) {
    engine::Log::Warning("screenshot: the window closed after " + std::to_string(stats_.frames) + " of " +
                         std::to_string(options_.frames) + " frames; none saved");
    result_ = 1;
  }
  if (!options_.dump.empty() && !engine::WriteSceneDump(world_, shown_, options_.dump)) result_ = 1;
  if (stats_.frames > 0)
    engine::Log::Info("frames: " + std::to_string(stats_.frames) + " in " +
                      Fixed(Milliseconds(backend_.Now() - loopStart_) / 1000.0, 2) + " s, " +
                      std::to_string(stats_.presented) + " presented, " +
                      (stats_.idleWaits ? std::to_string(stats_.idleWaits) + " idle waits, " : "") +
                      "mean frame work " + Fixed(workMs_ / stats_.frames, 2) + " ms");
  return result_;
}

}  // namespace host
