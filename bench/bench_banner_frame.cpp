// The lit, sparking lighter with the primary network's banner at the bottom beside the same
// frame without it, at 540x960 on the software renderer, each frame repainting what changed as
// the app does. The banner is steady, so it must not widen the repaint: the last line gives the
// banner frame over the plain one (goal: at most 1.1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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
constexpr int kWidth = 540;

void BM_LitFrame(benchmark::State& state) {
  auto host = OpenHost(kWidth);
  if (!host) return state.SkipWithError("no SDL host");
  LitLighter lit(state.range(0) != 0);
  engine::DrawList list;
  for (auto _ : state) {
    lit.Frame();
    engine::BuildDrawList(lit.world, list);
    host->Draw(list, false);
    host->Present();
  }
}
BENCHMARK(BM_LitFrame)->ArgName("banner")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The console report, then the banner frame's median time over the plain frame's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      const std::string name = run.run_name.str();
      auto& into = name.find("banner:1") != std::string::npos ? banner_ : plain_;
      (median ? into.medians : into.runs).push_back(run.GetAdjustedRealTime());
    }
  }
  void PrintRatio() const {
    const double banner = Median(banner_), plain = Median(plain_);
    if (banner > 0 && plain > 0)
      std::printf("banner frame / plain frame at %dx%d: %.2f (medians %.3f ms / %.3f ms; goal at most 1.1)\n", kWidth,
                  kWidth * 16 / 9, banner / plain, banner, plain);
  }

 private:
  struct Samples {
    std::vector<double> runs, medians;
  };
  static double Median(const Samples& s) {
    std::vector<double> v = s.medians.empty() ? s.runs : s.medians;
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
  Samples banner_, plain_;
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
