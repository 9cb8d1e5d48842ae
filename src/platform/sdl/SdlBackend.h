// The desktop backend of the host loop: SDL video, a portrait resizable window with the
// reference canvas letterboxed into it, the renderer, and SDL's event pump feeding
// engine::Input and the motion sensor. With no display it runs on SDL's offscreen driver.
// The backend owns the window, the renderer, its caches and the motion sensor (shared with
// the world's platform, and gone with SDL: the world must go first); worlds are borrowed per call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/render/DrawList.h"
#include "platform/host/HostBackend.h"
#include "platform/sdl/SdlInputMapper.h"
#include "platform/sdl/SdlMotion.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/soft/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;

namespace sdl {

struct HostOptions {
  std::string title = "Lighter";
  int width = 540;
  int height = 960;
};

class SdlBackend : public host::HostBackend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Starts SDL and opens the window and the renderer; false (logged) when it cannot.
  bool Open(const HostOptions& options);
  // Opens the motion sensor and gamepads: not needed for the first frame, and SDL's joystick
  // start (a scan of the input devices) is slow, so the host calls it once that is shown.
  void OpenMotion();
  // Whether Open is bound to choose SDL's software renderer, told before SDL starts, so that
  // pixels in its form can be made while the window opens: false when only the renderer
  // created will tell (a renderer asked for by name other than software, a GPU device).
  static bool SoftwareRendererAhead();

  host::PollResult Poll(engine::World& world) override;
  void Draw(const engine::DrawList& list, bool afresh) override;
  void Present() override;
  bool SaveScreenshot(const std::filesystem::path& file) override;
  bool VsyncPaces() const override { return vsync_; }
  // Blocks on the window system's events; the offscreen driver has none and just sleeps.
  void WaitUntil(host::Clock::time_point t) override;
  // Any thread: an event of its own ends SDL's wait, and the plain sleep is woken too.
  void Wake() override;

  SdlRenderer& Renderer() { return *renderer_; }
  const soft::Letterbox& Box() const { return box_; }
  // Re-reads the window and output sizes (after a resize); true when the letterbox moved.
  bool UpdateLetterbox(engine::Vec2 canvas);
  std::string VideoDriver() const;
  std::string RendererName() const;
  SDL_Window* Window() const { return window_; }
  // The accelerometer as SDL reports it; exists from construction, reads once OpenMotion has run.
  const std::shared_ptr<SdlMotion>& Motion() const { return motion_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  SdlInputMapper mapper_;
  std::shared_ptr<SdlMotion> motion_;
  soft::Letterbox box_;
  bool sdlStarted_ = false;
  bool vsync_ = false;
  bool waitsOnEvents_ = false;
  std::uint32_t wakeEvent_ = 0;  // SDL's event type for Wake; 0 before Open
  // A stop signal does not end SDL's wait: this thread, blocked until one arrives (or until
  // `stopWatchEnd_` is written as the backend goes), wakes it.
  std::thread stopWatch_;
  int stopWatchEnd_[2] = {-1, -1};
};

}  // namespace sdl
