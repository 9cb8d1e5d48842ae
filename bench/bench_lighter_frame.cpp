// The lit, sparking lighter on the software renderer, at window sizes from 360x640 to
// 1440x2560 (720x1280 where no size is named): the whole frame (logic,
// draw list, drawing, present) beside a floor frame (a bare SDL program's clear, full-window
// texture upload and copy, present: BareSdlFrame.h), and
// the logic alone per frame (world step plus draw list, no drawing). The lit frame repaints
// what changed, as the app does; the floor uploads all of its picture every frame, and the
// lit frame's "repaint all" case repaints all, which shows what the partial repaint saves. The last
// lines give the lit frame over the floor at each size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BareSdlFrame.h"
#include "LitLighter.h"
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

// The console report, and after it the lit frame's time over the floor's, each the median of
// its runs (--benchmark_repetitions gives more of them).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // Runs one by one, or only their aggregates when the report asks for those alone.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      const std::string name = run.run_name.str();
      const std::string lit = "BM_LitFrame/repaint_all:0/width:", floor = "BM_FloorFrame/width:";
      if (name.rfind(lit, 0) == 0)
        Times(median, lit_[std::stoi(name.substr(lit.size()))]).push_back(run.GetAdjustedRealTime());
      if (name.rfind(floor, 0) == 0)
        Times(median, floor_[std::stoi(name.substr(floor.size()))]).push_back(run.GetAdjustedRealTime());
    }
  }
  void PrintRatio() const {
    for (const auto& [width, samples] : lit_) {
      const auto f = floor_.find(width);
      const double lit = Median(samples), floor = f == floor_.end() ? 0 : Median(f->second);
      if (lit > 0 && floor > 0)
        std::printf("lit frame / floor frame at width %d: %.2f (medians %.3f ms / %.3f ms; goal at most 1.0)\n", width,
                    lit / floor, lit, floor);
    }
  }

 private:
  struct Samples {
    std::vector<double> runs, medians;
  };
  static std::vector<double>& Times(bool median, Samples& s) { return median ? s.medians : s.runs; }
  static double Median(const Samples& s) {
    std::vector<double> v = s.medians.empty() ? s.runs : s.medians;
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
  std::map<int, Samples> lit_, floor_;  // by window width
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
