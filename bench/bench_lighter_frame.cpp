// The lit, sparking lighter on the software renderer, at window sizes from 360x640 to
// 1440x2560 (720x1280 where no size is named): the whole frame (logic,
// draw list, drawing, present) beside a floor frame (a bare SDL program's clear, full-window
// texture upload and copy, present: BareSdlFrame.h), and
// the logic alone per frame (world step plus draw list, no drawing). The lit frame repaints
// what changed, as the app does; the floor uploads all of its picture every frame, and the
// lit frame's "repaint all" case repaints all, which shows what the partial repaint saves. The last
// lines give the lit frame over the floor at each size, and with the burn counter on and off.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BareSdlFrame.h"
#include "LitLighter.h"
#include "MedianReporter.h"
#include "app/progress/UxPreferences.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/sdl/SdlBackend.h"

namespace {

using bench::kDt;
using bench::LitLighter;
using bench::OpenHost;
void BM_LitFrame(benchmark::State& state) {
  auto host = OpenHost(static_cast<int>(state.range(1)));
  if (!host) return state.SkipWithError("no SDL host");
  LitLighter lit;
  const bool repaintAll = state.range(0) != 0;
  engine::DrawList list;
  auto frame = [&] {
    lit.Frame();
    engine::BuildDrawList(lit.world, list);
    host->Draw(list, repaintAll);
    host->Present();
  };
  // The first frames convert, halve and bake the textures: a start-up cost, not a frame's.
  for (int i = 0; i < 10; ++i) frame();
  for (auto _ : state) frame();
}
BENCHMARK(BM_LitFrame)
    ->ArgNames({"repaint_all", "width"})
    ->ArgsProduct({{0}, {360, 540, 720, 1080, 1440}})
    ->Args({1, 720})
    ->Unit(benchmark::kMillisecond);

// The lit lighter struck as hard as the wheel throws sparks (its most per second), at 540x960.
void BM_StrikeFrame(benchmark::State& state) {
  auto host = OpenHost(540);
  if (!host) return state.SkipWithError("no SDL host");
  LitLighter lit;
  engine::DrawList list;
  auto frame = [&] {
    lit.wheel->WheelStep(-100);
    lit.world.Step(kDt);
    engine::BuildDrawList(lit.world, list);
    host->Draw(list, false);
    host->Present();
  };
  for (int i = 0; i < 30; ++i) frame();
  for (auto _ : state) frame();
}
BENCHMARK(BM_StrikeFrame)->Unit(benchmark::kMillisecond);

// The lit frame at 540x960 with the burn counter on (counting, its line changing each second)
// and with its switch off.
void BM_BurnTimeFrame(benchmark::State& state) {
  auto host = OpenHost(540);
  if (!host) return state.SkipWithError("no SDL host");
  LitLighter lit;
  app::UxPreferences::Of(lit.world).burnTimeEnabled.SetValue(state.range(0) != 0);
  engine::DrawList list;
  auto frame = [&] {
    lit.Frame();
    engine::BuildDrawList(lit.world, list);
    host->Draw(list, false);
    host->Present();
  };
  for (int i = 0; i < 10; ++i) frame();
  for (auto _ : state) frame();
}
BENCHMARK(BM_BurnTimeFrame)->ArgName("counter")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// No code of ours: a bare SDL program's frame at the same window size.
void BM_FloorFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const int width = static_cast<int>(state.range(0));
  BareSdlFrame floor(width, width * 16 / 9);
  if (!floor) return state.SkipWithError("no SDL window");
  for (int i = 0; i < 10; ++i) floor.Frame();
  for (auto _ : state) floor.Frame();
}
BENCHMARK(BM_FloorFrame)
    ->ArgName("width")
    ->Arg(360)
    ->Arg(540)
    ->Arg(720)
    ->Arg(1080)
    ->Arg(1440)
    ->Unit(benchmark::kMillisecond);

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

// After the console report, the lit frame's time over the floor's, each the median of its
// runs (--benchmark_repetitions gives more of them).
void PrintRatio(const bench::MedianReporter& reporter) {
  for (int width : {360, 540, 720, 1080, 1440}) {
    const double lit = reporter.Median("BM_LitFrame/repaint_all:0/width:" + std::to_string(width));
    const double floor = reporter.Median("BM_FloorFrame/width:" + std::to_string(width));
    if (lit > 0 && floor > 0)
      std::printf("lit frame / floor frame at width %d: %.2f (medians %.3f ms / %.3f ms; goal at most 1.0)\n", width,
                  lit / floor, lit, floor);
  }
  const double strike = reporter.Median("BM_StrikeFrame");
  const double floor540 = reporter.Median("BM_FloorFrame/width:540");
  for (int counter : {0, 1}) {
    const double burn = reporter.Median("BM_BurnTimeFrame/counter:" + std::to_string(counter));
    if (burn > 0 && floor540 > 0)
      std::printf("lit frame with the burn counter %s / floor frame at width 540: %.2f (medians %.3f ms / %.3f ms)\n",
                  counter ? "on" : "off", burn / floor540, burn, floor540);
  }
  if (strike > 0 && floor540 > 0)
    std::printf("hard-struck lit frame / floor frame at width 540: %.2f (medians %.3f ms / %.3f ms)\n",
                strike / floor540, strike, floor540);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithMedians(argc, argv, [](const bench::MedianReporter& r) { PrintRatio(r); });
}
