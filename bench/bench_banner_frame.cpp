// The lit, sparking lighter with the primary network's banner at the bottom beside the same
// frame without it, at 540x960 on the software renderer, each frame repainting what changed as
// the app does. The banner is steady, so it must not widen the repaint: the last line gives the
// banner frame over the plain one (goal: at most 1.1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "LitLighter.h"
#include "MedianReporter.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/sdl/SdlBackend.h"

namespace {

using bench::kDt;
using bench::LitLighter;
using bench::OpenHost;
constexpr int kWidth = 540;

void BM_LitFrame(benchmark::State& state) {
  auto host = OpenHost(kWidth);
  if (!host) return state.SkipWithError("no SDL host");
  LitLighter lit(state.range(0) != 0, {}, kWidth);
  engine::DrawList list;
  for (auto _ : state) {
    lit.Frame();
    engine::BuildDrawList(lit.world, list);
    host->Draw(list, false);
    host->Present();
  }
}
BENCHMARK(BM_LitFrame)->ArgName("banner")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// After the console report, the banner frame's median time over the plain frame's.
void PrintRatio(const bench::MedianReporter& reporter) {
  const double banner = reporter.Median("BM_LitFrame/banner:1"), plain = reporter.Median("BM_LitFrame/banner:0");
  if (banner > 0 && plain > 0)
    std::printf("banner frame / plain frame at %dx%d: %.2f (medians %.3f ms / %.3f ms; goal at most 1.1)\n", kWidth,
                kWidth * 16 / 9, banner / plain, banner, plain);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithMedians(argc, argv, [](const bench::MedianReporter& r) { PrintRatio(r); });
}
