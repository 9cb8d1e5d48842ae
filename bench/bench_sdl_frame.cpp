// Frame cost of the SDL backend on the software renderer (offscreen driver): a bare clear
// and present as the floor, beside the placeholder scene's whole frame (step, draw list,
// draw, present), at the default window and at the full reference canvas size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/scene/Scenes.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlHost.h"

namespace {

std::unique_ptr<sdl::SdlHost> OpenHost(int w, int h) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Log::SetQuiet(true);
  auto host = std::make_unique<sdl::SdlHost>();
  if (!host->Open({"bench", w, h})) return nullptr;
  host->UpdateLetterbox({1080, 1920});
  return host;
}

void BM_ClearAndPresent(benchmark::State& state) {
  auto host = OpenHost(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!host) return state.SkipWithError("no SDL host");
  engine::DrawList empty;
  for (auto _ : state) {
    host->Renderer().Draw(empty, host->Box());
    host->Present();
  }
}
BENCHMARK(BM_ClearAndPresent)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_PlaceholderFrame(benchmark::State& state) {
  auto host = OpenHost(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!host) return state.SkipWithError("no SDL host");
  engine::World world;
  app::BuildScene(world, {});
  for (auto _ : state) {
    world.Step(1.f / 60.f);
    host->DrawFrame(world);
    host->Present();
  }
}
BENCHMARK(BM_PlaceholderFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
