// The lit, sparking lighter at 720x1280 on the software renderer: the whole frame (logic,
// draw list, drawing, present) beside a floor frame (clear, the background, present), and
// the logic alone per frame (world step plus draw list, no drawing). The lit frame repaints
// what changed, as the app does; the floor repaints all of its picture every frame, and so
// does the lit frame's "repaint all" case, which shows what the partial repaint saves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/RoundSpin.h"
#include "app/scene/LighterScreen.h"
#include "app/scene/UiBuild.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlImageDecoder.h"

namespace {

constexpr float kDt = 1.f / 60.f;

std::unique_ptr<sdl::SdlHost> OpenHost() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Log::SetQuiet(true);
  auto host = std::make_unique<sdl::SdlHost>();
  if (!host->Open({"bench", 720, 1280})) return nullptr;
  host->UpdateLetterbox({1080, 1920});
  return host;
}

void UseAssets(engine::World& world) {
  auto res = std::make_unique<engine::Resources>(
      std::vector<std::filesystem::path>{LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR});
  res->SetImageDecoder(std::make_shared<sdl::SdlImageDecoder>());
  world.SetResources(std::move(res));
}

// The lighter open and lit, the wheel struck every frame so sparks keep flying.
struct LitLighter {
  engine::World world;
  app::RoundSpin* wheel = nullptr;
  LitLighter() {
    UseAssets(world);
    world.Service<engine::EventSystem>();
    app::BuildLighterScreen(world, {});
    world.Step(kDt);
    world.FindFirst<app::CoverLighter>(false)->openCover.SetValue(1);
    world.FindFirst<app::Flame>(false)->isOn.SetValue(true);
    wheel = world.FindFirst<app::RoundSpin>(false);
    for (int i = 0; i < 60; ++i) Frame();
  }
  void Frame() {
    wheel->WheelStep(-20);
    world.Step(kDt);
  }
};

void BM_LitFrame(benchmark::State& state) {
  auto host = OpenHost();
  if (!host) return state.SkipWithError("no SDL host");
  LitLighter lit;
  const bool repaintAll = state.range(0) != 0;
  for (auto _ : state) {
    lit.Frame();
    if (repaintAll) host->Renderer().Invalidate();
    host->DrawFrame(lit.world);
    host->Present();
  }
}
BENCHMARK(BM_LitFrame)->ArgName("repaint_all")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FloorFrame(benchmark::State& state) {
  auto host = OpenHost();
  if (!host) return state.SkipWithError("no SDL host");
  engine::World world;
  UseAssets(world);
  {
    engine::World::BuildScope scope(world);
    engine::SceneObject& canvas = app::ui::CanvasRoot(world, "floor");
    app::ui::AddImage(app::ui::Fill(canvas, "background"), "sprites/scene/background");
  }
  for (auto _ : state) {
    world.Step(kDt);
    host->Renderer().Invalidate();
    host->DrawFrame(world);
    host->Present();
  }
}
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMillisecond);

void BM_LitLogicOnly(benchmark::State& state) {
  LitLighter lit;
  engine::DrawList list;
  for (auto _ : state) {
    lit.Frame();
    engine::BuildDrawList(lit.world, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
}
BENCHMARK(BM_LitLogicOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
