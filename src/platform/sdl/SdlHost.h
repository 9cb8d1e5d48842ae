// The desktop host: SDL video, a portrait resizable window with the reference canvas
// letterboxed into it, the renderer, and the frame loop that feeds engine::Input, steps the
// world, draws its draw list and presents. With no display it runs on SDL's offscreen driver.
// The host owns the window, the renderer and its caches; the world is borrowed per call.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/DrawList.h"
#include "platform/engine/InputScript.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlInputMapper.h"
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
};

class SdlHost {
 public:
  SdlHost();
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Starts SDL and opens the window and renderer; false (logged) when it cannot.
  bool Open(const HostOptions& options);
  // The frame loop; 0 when it ended normally, 1 when the screenshot could not be written.
  int Run(engine::World& world, const RunOptions& options);

  // The loop's steps, for tests and benchmarks.
  // Applies pending events to the world's input; false once the user asked to quit.
  bool PumpEvents(engine::World& world);
  // Builds the world's draw list and draws it; nothing shows until Present.
  void DrawFrame(engine::World& world);
  void Present();

  SdlRenderer& Renderer() { return *renderer_; }
  const Letterbox& Box() const { return box_; }
  // Re-reads the window and output sizes (after a resize).
  void UpdateLetterbox(engine::Vec2 canvas);
  std::string VideoDriver() const;
  std::string RendererName() const;
  bool HasVsync() const { return vsync_; }
  SDL_Window* Window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  SdlInputMapper mapper_;
  engine::DrawList list_;
  Letterbox box_;
  bool sdlStarted_ = false;
  bool vsync_ = false;
};

}  // namespace sdl
