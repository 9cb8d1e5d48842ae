// The lit, sparking lighter with the wave and touch switches off (the lighter as it was
// before them) and on, the phone held still; then the phone swung and a finger held in the
// flame, switches off (the flame only leans with the reading) and on (it swings and flutters
// every frame and the warmed lighter's glow shimmers). On the software renderer at 540x960
// and 720x1280, beside the floor frame (a bare SDL program's frame, BareSdlFrame.h), so one
// run gives each over the floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BareSdlFrame.h"
#include "LitLighter.h"
#include "MedianReporter.h"
#include "app/lighter/Flame.h"
#include "app/progress/UxPreferences.h"
#include "common/SyntheticMotions.h"
#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/SceneRenderer.h"

namespace {

using bench::kDt;
using bench::LitLighter;
using bench::OpenHost;

// A brisk swing (it flutters the flame, never blows it out), played over and over.
const std::vector<motions::Sample>& ExtrasSwing() {
  static const std::vector<motions::Sample> swing = [] {
    for (motions::Motion& m : motions::AllMotions())
      if (m.name == "swing") return m.samples;
    return std::vector<motions::Sample>{{engine::Vec3{0, -1, 0}, std::nullopt}};
  }();
  return swing;
}

void BM_ExtrasFrame(benchmark::State& state) {
  const bool on = state.range(0) != 0, moved = state.range(1) != 0;
  const int width = static_cast<int>(state.range(2));
  auto host = OpenHost(width);
  if (!host) return state.SkipWithError("no SDL host");
  LitLighter lit(false, {}, width);
  app::UxPreferences::Of(lit.world).waveEnabled.SetValue(on);
  app::UxPreferences::Of(lit.world).touchEnabled.SetValue(on);
  auto& feed = lit.world.Service<engine::AccelerometerFeed>();
  auto& in = engine::Input::Of(lit.world);
  auto* flame = lit.world.FindFirst<app::Flame>(false);
  // A finger a little right of the flame's middle (canvas y up), held there for good.
  if (moved) in.PointerDown({340, 1920 - 620});
  const std::vector<motions::Sample>& swing = ExtrasSwing();
  std::size_t at = 0;
  engine::DrawList list;
  auto frame = [&] {
    if (moved) feed.SetScripted(swing[at++ % swing.size()].reading);
    if (!flame->isOn.Value()) flame->isOn.SetValue(true);
    lit.Show(*host, list);
  };
  // Past the two seconds that warm the lighter through.
  for (int i = 0; i < 150; ++i) frame();
  for (auto _ : state) frame();
}
BENCHMARK(BM_ExtrasFrame)
    ->ArgNames({"switches", "swung_touched", "width"})
    ->ArgsProduct({{0, 1}, {0, 1}, {540, 720}})
    ->Unit(benchmark::kMillisecond);

void BM_ExtrasFloorFrame(benchmark::State& state) { RunFloorFrames(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_ExtrasFloorFrame)->ArgName("width")->Arg(540)->Arg(720)->Unit(benchmark::kMillisecond);

void PrintExtrasRatio(const bench::MedianReporter& reporter) {
  for (int width : {540, 720}) {
    const std::string w = std::to_string(width);
    const double floor = reporter.Median("BM_ExtrasFloorFrame/width:" + w);
    for (int moved : {0, 1})
      for (int on : {0, 1}) {
        const double lit = reporter.Median("BM_ExtrasFrame/switches:" + std::to_string(on) +
                                           "/swung_touched:" + std::to_string(moved) + "/width:" + w);
        if (lit > 0 && floor > 0)
          std::printf("lit frame, %s, switches %s / floor frame at width %d: %.2f (medians %.3f ms / %.3f ms)\n",
                      moved ? "swung and touched" : "held still", on ? "on" : "off", width, lit / floor, lit, floor);
      }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithMedians(argc, argv, [](const bench::MedianReporter& r) { PrintExtrasRatio(r); });
}
