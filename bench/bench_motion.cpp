// The swing meter against the table of phone motions: for each, the heaviest reading, the
// phone's top speed as the meter sees it, the speed it holds for the meter's hold time (what
// the blow-out threshold is compared with) and the outcome; then the gap between the motions
// that must not blow the flame out and those that must, and where the threshold sits in it.
// The benchmark itself is the meter's cost per reading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <glm/geometric.hpp>
#include <limits>

#include "app/scene/FlameWave.h"
#include "common/SyntheticMotions.h"

namespace {

struct MotionRow {
  float heaviest = 0, topSpeed = 0, heldSpeed = 0, topFlutter = 0;
  bool out = false;
};

MotionRow Measure(const motions::Motion& m) {
  app::SwingMeter meter;
  MotionRow row;
  meter.Reset(m.samples.front().reading);
  const float dt = 1.f / motions::kMotionRate;
  const auto window = static_cast<std::size_t>(std::max(1.f, meter.outHold * motions::kMotionRate));
  std::deque<float> recent;
  for (const motions::Sample& s : m.samples) {
    meter.Step(s.reading, s.rate, dt);
    row.heaviest = std::max(row.heaviest, glm::length(s.reading));
    const float speed = meter.InJerk() ? 0.f : meter.AirSpeed();
    row.topSpeed = std::max(row.topSpeed, speed);
    recent.push_back(speed);
    if (recent.size() > window) recent.pop_front();
    if (recent.size() == window)
      row.heldSpeed = std::max(row.heldSpeed, *std::min_element(recent.begin(), recent.end()));
    row.topFlutter = std::max(row.topFlutter, meter.Flutter());
    row.out = row.out || meter.Violent();
  }
  return row;
}

void PrintMotionTable() {
  const app::SwingMeter defaults;
  std::printf("%-28s %-8s %8s %9s %9s %8s %-8s\n", "motion", "expected", "max |a|", "top air", "held air", "flutter",
              "outcome");
  float keepMax = 0, outMin = std::numeric_limits<float>::max();
  int wrong = 0;
  for (const motions::Motion& m : motions::AllMotions()) {
    const MotionRow r = Measure(m);
    const motions::Outcome got = r.out                  ? motions::Outcome::Out
                                 : r.topFlutter >= 0.2f ? motions::Outcome::Flutter
                                                        : motions::Outcome::Sway;
    wrong += got != m.expected;
    (m.expected == motions::Outcome::Out ? outMin : keepMax) =
        m.expected == motions::Outcome::Out ? std::min(outMin, r.heldSpeed) : std::max(keepMax, r.heldSpeed);
    std::printf("%-28s %-8s %8.2f %9.2f %9.2f %8.2f %-8s%s\n", m.name.c_str(), motions::OutcomeName(m.expected),
                r.heaviest, r.topSpeed, r.heldSpeed, r.topFlutter, motions::OutcomeName(got),
                got == m.expected ? "" : "  <- wrong");
  }
  std::printf(
      "held speed: at most %.2f m/s where the flame must stay lit, at least %.2f where it must go out;\n"
      "threshold %.2f m/s (%.0f %% of the way up the gap), lid's jerk %.2f g; %d wrong\n",
      keepMax, outMin, defaults.outSpeed, 100 * (defaults.outSpeed - keepMax) / (outMin - keepMax), defaults.jerkG,
      wrong);
}

// The gentlest side-to-side swing at `hz` that blows the flame out, and its heaviest reading.
void PrintWeakestOut(float hz) {
  for (float amplitude = 0.02f; amplitude < 0.3f; amplitude += 0.0025f) {
    const motions::Motion m{"sweep", motions::Outcome::Out,
                            motions::Sampled(
                                4.f, [&](float t) { return motions::Sweep(t, amplitude, hz, 5); }, false)};
    const MotionRow r = Measure(m);
    if (!r.out) continue;
    std::printf("at %.1f Hz the flame goes out from a swing of %.1f cm either way, heaviest reading %.2f g\n", hz,
                100 * amplitude, r.heaviest);
    return;
  }
  std::printf("at %.1f Hz a swing reaches the lid's jerk before it blows the flame out\n", hz);
}

void BM_SwingMeterStep(benchmark::State& state) {
  const motions::Motion m = motions::AllMotions().front();
  app::SwingMeter meter;
  meter.Reset(m.samples.front().reading);
  std::size_t i = 0;
  for (auto _ : state) {
    const motions::Sample& s = m.samples[i++ % m.samples.size()];
    meter.Step(s.reading, s.rate, 1.f / motions::kMotionRate);
    benchmark::DoNotOptimize(meter.Speed());
  }
}
BENCHMARK(BM_SwingMeterStep);

}  // namespace

int main(int argc, char** argv) {
  PrintMotionTable();
  for (float hz : {1.f, 1.5f, 2.f, 3.f}) PrintWeakestOut(hz);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
