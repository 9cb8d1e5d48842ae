// 1,000 running tweens advanced per frame by the tween manager, beside a floor loop that
// computes the same eases and writes the same values by hand; prints the ratio of the two.
// The argument is how many different eases the tweens cycle through (1: all OutQuad).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.f / 60.f;
constexpr float kDuration = 1e6f;  // never ends during the bench
constexpr std::array<tween::EaseFn, 4> kEases{tween::ease::OutQuad, tween::ease::Linear, tween::ease::OutCubic,
                                              tween::ease::OutBack};

// Shared machines are noisy: each case runs five times and the ratio uses the fastest run.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_FloorLoop(benchmark::State& state) {
  std::vector<float> values(kTweens), elapsed(kTweens), from(kTweens), to(kTweens);
  std::vector<tween::EaseFn> eases(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    from[i] = static_cast<float>(i);
    to[i] = static_cast<float>(i) + 100;
    eases[i] = kEases[static_cast<std::size_t>(i % state.range(0))];
  }
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      elapsed[i] += kFrame;
      const float t = elapsed[i] >= kDuration ? 1.f : elapsed[i] / kDuration;
      values[i] = tween::Lerp(from[i], to[i], tween::Evaluate(eases[i], t));
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloorLoop)->Arg(1)->Arg(4)->Apply(Repeated);

void BM_TweenManager(benchmark::State& state) {
  engine::World world;
  auto& tweens = world.Service<tween::TweenManager>();
  std::vector<float> values(kTweens);
  for (int i = 0; i < kTweens; ++i)
    tweens
        .Float(static_cast<float>(i), static_cast<float>(i) + 100, kDuration, [&values, i](float v) { values[i] = v; })
        .SetEase(kEases[static_cast<std::size_t>(i % state.range(0))]);
  for (auto _ : state) {
    world.GetClock().Advance(kFrame);
    tweens.Advance();
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TweenManager)->Arg(1)->Arg(4)->Apply(Repeated);

// The console report, plus the ratio of the manager to its floor at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
        perIteration_[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* arg : {"/1", "/4"}) {
      const auto floor = perIteration_.find(std::string("BM_FloorLoop") + arg);
      const auto managed = perIteration_.find(std::string("BM_TweenManager") + arg);
      if (floor != perIteration_.end() && managed != perIteration_.end() && floor->second > 0)
        std::printf("tween manager / floor, eases%s: %.2fx (goal: at most 3x)\n", arg, managed->second / floor->second);
    }
  }

 private:
  std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
