// Frame cost of the SDL backend on the software renderer (offscreen driver): a bare SDL
// program's frame as the floor (BareSdlFrame.h), our renderer's empty frame, and beside them the test card's whole
// frame (step, draw list, draw, present) and a busier draw list, at the default window and at the reference size. Each
// frame is repainted whole: unchanged frames would otherwise cost next to nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BareSdlFrame.h"
#include "app/scene/Scenes.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/sdl/SdlBackend.h"

namespace {

std::unique_ptr<sdl::SdlBackend> OpenHost(int w, int h) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Log::SetQuiet(true);
  auto host = std::make_unique<sdl::SdlBackend>();
  if (!host->Open({"bench", w, h})) return nullptr;
  host->UpdateLetterbox({1080, 1920});
  host->Renderer().Text().SetFonts(engine::Resources({LIGHTER_GENERATED_DIR}));
  return host;
}

void BM_BareSdlFloor(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  BareSdlFrame floor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!floor) return state.SkipWithError("no SDL window");
  for (auto _ : state) floor.Frame();
}
BENCHMARK(BM_BareSdlFloor)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_ClearAndPresent(benchmark::State& state) {
  auto host = OpenHost(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!host) return state.SkipWithError("no SDL host");
  engine::DrawList empty;
  for (auto _ : state) {
    host->Renderer().Invalidate();
    host->Renderer().Draw(empty, host->Box());
    host->Present();
  }
}
BENCHMARK(BM_ClearAndPresent)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_TestCardFrame(benchmark::State& state) {
  auto host = OpenHost(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!host) return state.SkipWithError("no SDL host");
  engine::World world;
  app::SceneOptions options;
  options.name = "testcard";
  app::BuildScene(world, options);
  engine::DrawList list;
  for (auto _ : state) {
    world.Step(1.f / 60.f);
    engine::BuildDrawList(world, list);
    host->Draw(list, true);
    host->Present();
  }
}
BENCHMARK(BM_TestCardFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// A busier frame drawn straight from a draw list: forty textured sprites, a 200-triangle
// strip and three labels.
void BM_BusyDrawList(benchmark::State& state) {
  auto host = OpenHost(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!host) return state.SkipWithError("no SDL host");
  engine::DrawList list;
  list.clearColor = {0.1f, 0.08f, 0.07f, 1};
  auto sprite = engine::Texture::Solid(128, 128, {0.9f, 0.7f, 0.3f, 0.8f});
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>(i % 8) * 130 + 20, y = static_cast<float>(i / 8) * 300 + 100;
    const engine::Vec2 c[4] = {{x, y}, {x + 120, y}, {x + 120, y + 160}, {x, y + 160}};
    list.AddQuad(c, engine::Color::White(), {0, 0}, {1, 1}, sprite);
  }
  std::vector<engine::Vertex> strip;
  std::vector<std::uint32_t> indices;
  for (int i = 0; i <= 100; ++i) {
    const float x = 40 + static_cast<float>(i) * 10;
    strip.push_back({{x, 1600}, {1, 0.5f, 0.1f, 0.7f}, {0, 0}});
    strip.push_back({{x, 1700 + static_cast<float>(i % 7) * 8}, {1, 0.9f, 0.3f, 0.7f}, {0, 1}});
  }
  for (std::uint32_t i = 0; i + 3 < strip.size(); i += 2)
    indices.insert(indices.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
  list.AddMesh(strip, indices, nullptr, engine::BlendMode::Additive);
  for (int i = 0; i < 3; ++i) {
    engine::TextItem t;
    t.runs = {{"Label ", true}, {"Метка " + std::to_string(i), false}};
    t.fontSize = 60;
    t.color = engine::Color::White();
    t.rect = {0, 1750 + static_cast<float>(i) * 50, 1080, 50};
    list.AddText(t);
  }
  for (auto _ : state) {
    host->Renderer().Invalidate();
    host->Renderer().Draw(list, host->Box());
    host->Present();
  }
}
BENCHMARK(BM_BusyDrawList)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
