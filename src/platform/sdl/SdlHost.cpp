// Window, renderer and frame loop. Hints are set before the renderer exists: the software
// path must not go through an OpenGL framebuffer (far slower and heavier here). Without
// vsync, or when a frame is not presented, the loop sleeps to a pace of 60 frames a second.
#include "platform/sdl/SdlHost.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/Focus.h"
#include "platform/device/Quit.h"
#include "platform/device/TiltKeys.h"
#include "platform/engine/diag/InspectorOverlay.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/diag/SceneDump.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/input/Input.h"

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

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

double MillisecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

std::string Fixed(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace

SdlHost::SdlHost() = default;

SdlHost::~SdlHost() {
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) {
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
}

bool SdlHost::Open(const HostOptions& options) {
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
  // Offscreen, GL means EGL on a software GL: the plain software renderer is far quicker.
  if (VideoDriver() == "offscreen") SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (TTF_Init() != 0) engine::Log::Error(std::string("text: TTF_Init failed: ") + TTF_GetError());
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    engine::Log::Error(std::string("images: PNG support missing: ") + IMG_GetError());

  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    engine::Log::Error(std::string("video: cannot open a window: ") + SDL_GetError());
    return false;
  }
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
  // A renderer asked for by name is kept.
  if (sdlRenderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && SoftwareGl(sdlRenderer_)) {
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
  UpdateLetterbox({1080, 1920});
  engine::Log::Info("video: driver " + VideoDriver() + ", renderer " + RendererName() + (vsync_ ? " with" : " without") +
                    " vsync, window " + std::to_string(options.width) + "x" + std::to_string(options.height));
  motion_.Open();
  return true;
}

std::string SdlHost::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "none";
}

std::string SdlHost::RendererName() const {
  SDL_RendererInfo info{};
  if (!sdlRenderer_ || SDL_GetRendererInfo(sdlRenderer_, &info) != 0) return "none";
  return info.name;
}

void SdlHost::UpdateLetterbox(engine::Vec2 canvas) {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
  SDL_GetWindowSize(window_, &ww, &wh);
  const Letterbox box = Letterbox::Fit(canvas, {static_cast<float>(ow), static_cast<float>(oh)},
                                       {static_cast<float>(ww), static_cast<float>(wh)});
  if (!(box == box_)) stale_ = true;
  box_ = box;
}

void SdlHost::ShowOverlay(bool shown) { overlay_ = shown; }

// Whatever the hook throws is logged: it runs inside the frame loop.
void SdlHost::FocusLost(engine::World& world) {
  device::Focus::Of(world).SetWindowFocus(false);
  if (!onFocusLost) return;
  try {
    onFocusLost();
  } catch (const std::exception& ex) {
    engine::Log::Error(std::string("focus lost: uncaught exception: ") + ex.what());
  } catch (...) {
    engine::Log::Error("focus lost: uncaught exception of unknown type");
  }
}

// A real accelerometer, once it has spoken, wins over the keyboard's tilt.
void SdlHost::ApplyMotion(engine::World& world) {
  const std::optional<engine::Vec3> reading = motion_.Reading();
  world.Service<device::TiltKeys>().enabled = !reading;
  if (reading) engine::Input::Of(world).SetAcceleration(*reading);
}

bool SdlHost::PumpEvents(engine::World& world) {
  UpdateLetterbox(world.CanvasSize());
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    motion_.Handle(e);
    switch (mapper_.Apply(e, box_, engine::Input::Of(world))) {
      case SdlInputMapper::Outcome::Quit: running = false; break;
      case SdlInputMapper::Outcome::Resized:
        UpdateLetterbox(world.CanvasSize());
        stale_ = true;
        break;
      case SdlInputMapper::Outcome::Exposed: stale_ = true; break;
      case SdlInputMapper::Outcome::FocusLost: FocusLost(world); break;
      case SdlInputMapper::Outcome::FocusGained: device::Focus::Of(world).SetWindowFocus(true); break;
      case SdlInputMapper::Outcome::None: break;
    }
  }
  mapper_.EndEvents(engine::Input::Of(world));
  ApplyMotion(world);
  if (engine::Input::Of(world).KeyPressedThisFrame(engine::Key::F1)) ShowOverlay(!overlay_);
  return running;
}

void SdlHost::BuildFrame(engine::World& world) {
  engine::BuildDrawList(world, list_);
  if (overlay_) engine::DrawInspectorOverlay(world, list_, engine::Input::Of(world).PointerPosition());
}

void SdlHost::DrawFrame(engine::World& world) {
  BuildFrame(world);
  renderer_->Draw(list_, box_);
}

void SdlHost::Present() {
  // After a repaint of only what changed, only those pixels need to go to the screen.
  if (renderer_->LastDrawPartial()) {
    const std::vector<PixelRect>& rects = renderer_->LastRepaintedRects();
    if (rects.empty()) return;
    std::vector<SDL_Rect> changed;
    changed.reserve(rects.size());
    for (const PixelRect& r : rects) changed.push_back({r.x0, r.y0, r.Width(), r.Height()});
    if (SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size())) == 0) return;
  }
  SDL_RenderPresent(sdlRenderer_);
}

int SdlHost::Run(engine::World& world, const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kPace = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  int result = 0;
  stats_ = {};
  stale_ = true;
  double workMs = 0;
  auto last = Clock::now();
  const auto loopStart = last;
  auto nextSlot = last;
  constexpr float kScriptStep = 1.f / 60.f;
  std::optional<engine::ScriptPlayer> player;
  engine::World::HookId accelHook = 0;
  world.Service<device::TiltKeys>();  // its hook first, so the script's below runs after it
  device::Focus::Of(world).SetWindowFocus(true);  // back after an earlier run's end
  if (options.script) {
    player.emplace(*options.script);
    // Runs after the devices' own early hooks, so a scripted reading wins over the keyboard's.
    accelHook = world.AddFrameHook(engine::FramePhase::Early, [&] {
      if (auto a = player->Acceleration()) engine::Input::Of(world).SetAcceleration(*a);
    });
  }
  auto saveShot = [&](const std::filesystem::path& file) {
    if (renderer_->SaveScreenshot(file)) engine::Log::Info("screenshot: " + file.string());
    else result = 1;
  };
  while (true) {
    if (!PumpEvents(world)) break;
    const auto frameStart = Clock::now();
    float dt = std::clamp(std::chrono::duration<float>(frameStart - last).count(), 0.f, options.maxStep);
    last = frameStart;
    std::vector<std::string> shots;
    if (player) {
      dt = kScriptStep;
      shots = player->Apply(world, world.GetClock().realtime + dt + 1e-6);
    }
    const bool scriptDone = player && options.frames == 0 && player->Finished() &&
                            world.GetClock().realtime + dt > options.script->EndTime() + kScriptStep;
    const bool lastFrame = (options.frames > 0 && stats_.frames + 1 >= options.frames) || scriptDone;
    const bool shotNow = !shots.empty() || (lastFrame && !options.screenshot.empty());
    bool presented = false;
    // Whatever a component throws is logged; the loop goes on with the next frame.
    try {
      world.Step(dt);
      BuildFrame(world);
      // The same picture as on screen: nothing to draw (screenshots read a fresh target).
      if (stale_ || shotNow || !(list_ == shown_)) {
        if (stale_) renderer_->Invalidate();
        renderer_->Draw(list_, box_);
        for (const std::string& shot : shots) saveShot(shot);
        if (lastFrame && !options.screenshot.empty()) saveShot(options.screenshot);
        Present();
        std::swap(list_, shown_);
        stale_ = false;
        presented = true;
        ++stats_.presented;
      }
    } catch (const std::exception& ex) {
      engine::Log::Error(std::string("frame: uncaught exception: ") + ex.what());
    } catch (...) {
      engine::Log::Error("frame: uncaught exception of unknown type");
    }
    const double thisMs = MillisecondsSince(frameStart);
    workMs += thisMs;
    if (stats_.frames == 0) engine::Log::Info("first frame after " + Fixed(MillisecondsSince(options.startedAt), 1) + " ms");
    ++stats_.frames;
    if (lastFrame || device::Quit::Of(world).Requested()) break;
    // Vsync paces a presented frame; anything else sleeps to the start of its next slot. Slots
    // are counted from the last, so the pace holds at 60 a second; a late frame is not caught up.
    const auto now = Clock::now();
    nextSlot = std::max(nextSlot + kPace, now);
    if (vsync_ && presented) nextSlot = now;
    else std::this_thread::sleep_until(nextSlot);
  }
  FocusLost(world);
  if (accelHook) world.RemoveFrameHook(accelHook);
  if (options.frames > 0 && stats_.frames < options.frames && !options.screenshot.empty()) {
    engine::Log::Warning("screenshot: the window closed after " + std::to_string(stats_.frames) + " of " +
                         std::to_string(options.frames) + " frames; none saved");
    result = 1;
  }
  if (!options.dump.empty() && !engine::WriteSceneDump(world, shown_, options.dump)) result = 1;
  if (stats_.frames > 0)
    engine::Log::Info("frames: " + std::to_string(stats_.frames) + " in " +
                      Fixed(MillisecondsSince(loopStart) / 1000.0, 2) + " s, " + std::to_string(stats_.presented) +
                      " presented, mean frame work " + Fixed(workMs / stats_.frames, 2) + " ms");
  return result;
}

}  // namespace sdl
