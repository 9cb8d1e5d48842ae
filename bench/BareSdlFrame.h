// The floor of the frame benches: a bare SDL program's frame, with no code of ours. It clears,
// uploads one full-window streaming texture and presents, on a window of the given size with
// the renderer the app would get (the same hints, driver choice and vsync request).
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

class BareSdlFrame {
 public:
  BareSdlFrame(int width, int height) {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(chosen && *chosen) && !(x && *x) && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    started_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "offscreen") == 0) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    window_ = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The window's own format, so the copy is the cheapest one SDL has.
    texture_ = SDL_CreateTexture(renderer_, SDL_GetWindowPixelFormat(window_), SDL_TEXTUREACCESS_STREAMING, w, h);
    pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < pixels_.size(); ++i)
      pixels_[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    pitch_ = w * 4;
  }
  ~BareSdlFrame() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_Quit();
  }
  BareSdlFrame(const BareSdlFrame&) = delete;
  BareSdlFrame& operator=(const BareSdlFrame&) = delete;

  explicit operator bool() const { return texture_ != nullptr; }

  void Frame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), pitch_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

 private:
  bool started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  int pitch_ = 0;
};

// The floor as a benchmark's body: a phone-shaped (9:16) window `width` wide on the offscreen
// driver, its first frames untimed.
inline void RunFloorFrames(benchmark::State& state, int width) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  BareSdlFrame floor(width, width * 16 / 9);
  if (!floor) return state.SkipWithError("no SDL window");
  for (int i = 0; i < 10; ++i) floor.Frame();
  for (auto _ : state) floor.Frame();
}
