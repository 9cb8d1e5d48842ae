// The desktop host: SDL video, a portrait resizable window with the reference canvas
// letterboxed into it, the renderer, and the frame loop that feeds engine::Input, steps the
// world, draws its draw list and presents. With no display it runs on SDL's offscreen driver.
// A frame that shows exactly what is on screen already is neither drawn nor presented, so an
// idle app sleeps between its paced steps. F1 toggles the inspector overlay.
// The host owns the window, the renderer and its caches; the world is borrowed per call.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/render/DrawList.h"
#include "platform/engine/input/InputScript.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlInputMapper.h"
#include "platform/sdl/SdlMotion.h"
#include "platform/sdl/SdlRenderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {
class World;
}

namespace sdl {

struct HostOptions {
  std::string title = "Lighter";
  int width = 540;
  int height = 960;
};

struct RunOptions {
  int frames = 0;                      // 0: until the window closes
  std::filesystem::path screenshot;    // saved from the last of `frames`; empty: none
  float maxStep = 0.1f;                // longest real step handed to the world, seconds
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
  // Plays scripted input on a fixed 1/60 s step, so a run is the same every time; without
  // `frames` the run ends just after the script's last event.
  std::optional<engine::InputScript> script;
  std::filesystem::path dump;          // the scene tree as JSON, written at exit; empty: none
};

// What the loop did, for the log line at its end and for tests.
struct RunStats {
  int frames = 0;     // world steps
  int presented = 0;  // frames drawn and presented
};

class SdlHost {
 public:
  SdlHost();
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Starts SDL and opens the window and renderer; false (logged) when it cannot.
  bool Open(const HostOptions& options);
  // The frame loop, until the window closes, `frames` have run, or the frame in which the app
  // asked to quit (device::Quit) has ended; 0 when it ended normally, 1 when the screenshot
  // or the dump could not be written. The window's focus goes to device::Focus, and as the
  // loop ends the window counts as having lost it.
  int Run(engine::World& world, const RunOptions& options);
  const RunStats& LastRun() const { return stats_; }

  // Called when the window loses the focus and once as the loop ends (the app going to the
  // background or quitting), on the frame loop's thread. Set before Run.
  std::function<void()> onFocusLost;

  // The loop's steps, for tests and benchmarks.
  // Applies pending events to the world's input; false once the user asked to quit.
  bool PumpEvents(engine::World& world);
  // Builds the world's draw list (with the overlay when shown) and draws it; nothing shows
  // until Present.
  void DrawFrame(engine::World& world);
  void Present();
  // The inspector overlay over the scene (F1).
  bool OverlayShown() const { return overlay_; }
  void ShowOverlay(bool shown);

  SdlRenderer& Renderer() { return *renderer_; }
  const Letterbox& Box() const { return box_; }
  // Re-reads the window and output sizes (after a resize).
  void UpdateLetterbox(engine::Vec2 canvas);
  std::string VideoDriver() const;
  std::string RendererName() const;
  bool HasVsync() const { return vsync_; }
  SDL_Window* Window() const { return window_; }
  const SdlMotion& Motion() const { return motion_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  void BuildFrame(engine::World& world);
  void ApplyMotion(engine::World& world);
  void FocusLost(engine::World& world);

  SdlInputMapper mapper_;
  SdlMotion motion_;
  engine::DrawList list_;   // the frame being made
  engine::DrawList shown_;  // the frame on screen
  Letterbox box_;
  RunStats stats_;
  bool sdlStarted_ = false;
  bool vsync_ = false;
  bool overlay_ = false;
  bool stale_ = true;  // the screen must be drawn afresh whatever the draw list says
};

}  // namespace sdl
