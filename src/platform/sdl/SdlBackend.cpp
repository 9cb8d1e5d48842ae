// Window, renderer and event pump. Hints are set before the renderer exists: the software
// path must not go through an OpenGL framebuffer (far slower and heavier here).
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/host/StartupTrace.h"
#include "platform/host/StopSignal.h"

namespace sdl {
namespace {

// OpenGL drawn by the CPU (Mesa's llvmpipe and kin, as on machines without a GPU driver) costs
// more than a core for a frame SDL's software renderer draws in a fraction of a millisecond.
bool SoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string gl(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl.find(soft) != std::string::npos) return true;
  return false;
}

// Whether this machine has a device a GPU driver could draw through: a DRM node this user can
// open, or the proprietary driver's node. Without one, OpenGL can only be drawn by the CPU, so
// there is no point loading it to find that out.
bool GpuDevicePresent() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) != 0 && name.rfind("card", 0) != 0) continue;
    const int fd = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
  }
  return std::filesystem::exists("/dev/nvidia0", ec);
}

// Sets an environment variable for the lifetime of this object, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (!old_) ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (!old_) ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

SdlBackend::SdlBackend() : motion_(std::make_shared<SdlMotion>()) {}

SdlBackend::~SdlBackend() {
  if (stopWatch_.joinable()) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopWatchEnd_[1], &byte, 1);
    stopWatch_.join();
  }
  for (int fd : stopWatchEnd_)
    if (fd >= 0) ::close(fd);
  renderer_.reset();
  motion_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) {
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
}

bool SdlBackend::Open(const HostOptions& options) {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!(chosen && *chosen) && !HasDisplay()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::Log::Info("video: no display (DISPLAY and WAYLAND_DISPLAY unset): using SDL's offscreen driver");
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Log::Error(std::string("video: SDL_Init failed: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  host::StartupTrace::Mark("SDL_Init video");
  // Offscreen, GL means EGL on a software GL: the plain software renderer is far quicker.
  if (VideoDriver() == "offscreen") SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (TTF_Init() != 0) engine::Log::Error(std::string("text: TTF_Init failed: ") + TTF_GetError());
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    engine::Log::Error(std::string("images: PNG support missing: ") + IMG_GetError());
  host::StartupTrace::Mark("TTF and IMG init");

  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  host::StartupTrace::Mark("window");
  if (!window_) {
    engine::Log::Error(std::string("video: cannot open a window: ") + SDL_GetError());
    return false;
  }
  // A renderer asked for by name is kept; otherwise a desktop without a GPU device gets the
  // software renderer straight away, before OpenGL (and its CPU rasteriser) is ever loaded.
  const bool byName = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  const std::string driver = VideoDriver();
  if (!byName && (driver == "x11" || driver == "wayland") && !GpuDevicePresent()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    engine::Log::Info(
        "video: no GPU device (/dev/dri), so OpenGL would be drawn by the CPU; using the software renderer");
  }
  {
    // Should GL still turn out to be drawn by the CPU and be dropped below, its rasteriser
    // threads must not outlive it; a GPU driver ignores this.
    std::optional<ScopedEnv> singleThreadedLlvmpipe;
    if (!byName) singleThreadedLlvmpipe.emplace("LP_NUM_THREADS", "0");
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (sdlRenderer_ && !byName && SoftwareGl(sdlRenderer_)) {
    engine::Log::Info("video: OpenGL here is drawn by the CPU; SDL's software renderer is far quicker");
    SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdlRenderer_) {
    engine::Log::Error(std::string("video: cannot create a renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer_, &info);
  // The software renderer accepts the vsync flag but presents at once.
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
  host::StartupTrace::Mark("renderer");
  UpdateLetterbox({1080, 1920});
  engine::Log::Info("video: driver " + VideoDriver() + ", renderer " + RendererName() +
                    (vsync_ ? " with" : " without") + " vsync, window " + std::to_string(options.width) + "x" +
                    std::to_string(options.height));
  waitsOnEvents_ = VideoDriver() == "x11" || VideoDriver() == "wayland";
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  if (wakeEvent != static_cast<Uint32>(-1)) wakeEvent_ = wakeEvent;
  if (waitsOnEvents_ && wakeEvent_ != 0 && host::StopSignal::Fd() >= 0 && !stopWatch_.joinable() &&
      pipe2(stopWatchEnd_, O_CLOEXEC) == 0) {
    stopWatch_ = std::thread([this, stop = host::StopSignal::Fd(), end = stopWatchEnd_[0]] {
      pollfd fds[2] = {{stop, POLLIN, 0}, {end, POLLIN, 0}};
      while (poll(fds, 2, -1) < 0 && errno == EINTR) {
      }
      if (fds[0].revents != 0) Wake();
    });
  }
  return true;
}

void SdlBackend::OpenMotion() {
  if (sdlStarted_) motion_->Open();
}

bool SdlBackend::SoftwareRendererAhead() {
#ifdef __EMSCRIPTEN__
  return false;  // WebGL, or the canvas when the browser has none: only the renderer tells
#endif
  const char* renderer = std::getenv("SDL_RENDER_DRIVER");
  if (renderer && *renderer) return std::string(renderer) == "software";
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!(chosen && *chosen)) return !HasDisplay() || !GpuDevicePresent();
  const std::string driver = chosen;
  return driver == "offscreen" || ((driver == "x11" || driver == "wayland") && !GpuDevicePresent());
}

void SdlBackend::Wake() {
  HostBackend::Wake();
  if (wakeEvent_ == 0) return;
  SDL_Event e{};
  e.type = wakeEvent_;
  SDL_PushEvent(&e);
}

std::string SdlBackend::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "none";
}

std::string SdlBackend::RendererName() const {
  SDL_RendererInfo info{};
  if (!sdlRenderer_ || SDL_GetRendererInfo(sdlRenderer_, &info) != 0) return "none";
  return info.name;
}

bool SdlBackend::UpdateLetterbox(engine::Vec2 canvas) {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
  SDL_GetWindowSize(window_, &ww, &wh);
  const soft::Letterbox box = soft::Letterbox::Fit(canvas, {static_cast<float>(ow), static_cast<float>(oh)},
                                                   {static_cast<float>(ww), static_cast<float>(wh)});
  const bool moved = !(box == box_);
  box_ = box;
  return moved;
}

host::PollResult SdlBackend::Poll(engine::World& world) {
  host::PollResult result;
  result.repaint = UpdateLetterbox(world.CanvasSize());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    motion_->Handle(e);
    switch (mapper_.Apply(e, box_, engine::Input::Of(world))) {
      case SdlInputMapper::Outcome::Quit: result.quit = true; break;
      case SdlInputMapper::Outcome::Resized:
        UpdateLetterbox(world.CanvasSize());
        result.repaint = true;
        break;
      case SdlInputMapper::Outcome::Exposed: result.repaint = true; break;
      case SdlInputMapper::Outcome::FocusLost: result.focus.push_back(false); break;
      case SdlInputMapper::Outcome::FocusGained: result.focus.push_back(true); break;
      case SdlInputMapper::Outcome::None: break;
    }
  }
  mapper_.EndEvents(engine::Input::Of(world));
  return result;
}

void SdlBackend::WaitUntil(host::Clock::time_point t) {
  // SDL blocks on the display's connection only on a windowing driver with no joystick or
  // sensor attached; otherwise its wait polls every millisecond, dearer than the frames saved.
  if (!waitsOnEvents_ || SDL_NumJoysticks() > 0 || SDL_NumSensors() > 0) return SleepUntil(t);
  // A stop signal arriving from here on is woken by the watcher's event, which SDL keeps.
  if (host::StopSignal::Received()) return;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(t - host::Clock::now()).count();
  if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<long long>(left, 1 << 30)));
}

void SdlBackend::Draw(const engine::DrawList& list, bool afresh) {
  if (afresh) renderer_->Invalidate();
  renderer_->Draw(list, box_);
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file) { return renderer_->SaveScreenshot(file); }

void SdlBackend::Present() {
  // After a repaint of only what changed, only those pixels need to go to the screen.
  if (renderer_->LastDrawPartial()) {
    const std::vector<soft::PixelRect>& rects = renderer_->LastRepaintedRects();
    if (rects.empty()) return;
    std::vector<SDL_Rect> changed;
    changed.reserve(rects.size());
    for (const soft::PixelRect& r : rects) changed.push_back({r.x0, r.y0, r.Width(), r.Height()});
    if (SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size())) == 0) return;
  }
  SDL_RenderPresent(sdlRenderer_);
}

}  // namespace sdl
