// The lit, sparking lighter on the software renderer, at window sizes from 360x640 to
// 1440x2560 (720x1280 where no size is named): the whole frame (logic,
// draw list, drawing, present) beside a floor frame (a bare SDL program's clear, full-window
// texture upload and copy, present: BareSdlFrame.h), and
// the logic alone per frame (world step plus draw list, no drawing). The lit frame repaints
// what changed, as the app does; the floor uploads all of its picture every frame, and the
// lit frame's "repaint all" case repaints all, which shows what the partial repaint saves. The last
// lines give the lit frame over the floor at each size, and with the burn counter on and off.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "BareSdlFrame.h"
#include "LitLighter.h"
#include "MedianReporter.h"
#include "app/progress/UxPreferences.h"
#include "platform/engine/audio/FakeCaptureDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/soft/SoftPixels.h"

namespace {

using bench::kDt;
using bench::LitLighter;
using bench::OpenHost;
void BM_LitFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(1));
  auto host = OpenHost(width);
  if (!host) return state.SkipWithError("no SDL host");
  LitLighter lit(false, {}, width);
  const bool repaintAll = state.range(0) != 0;
  engine::DrawList list;
  // The first frames convert, halve and bake the textures: a start-up cost, not a frame's.
  for (int i = 0; i < 10; ++i) lit.Show(*host, list, repaintAll);
  for (auto _ : state) lit.Show(*host, list, repaintAll);
}
BENCHMARK(BM_LitFrame)
    ->ArgNames({"repaint_all", "width"})
    ->ArgsProduct({{0}, {360, 540, 720, 1080, 1440}})
    ->Args({1, 720})
    ->Unit(benchmark::kMillisecond);

// The same lit frame drawn four pixels a step, where the CPU could take eight: what the wider
// steps save (skipped where it cannot).
void BM_LitFrameFourPixelSteps(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  auto host = OpenHost(width);
  if (!host) return state.SkipWithError("no SDL host");
  if (!soft::UseWideLanes(false)) return state.SkipWithError("this CPU takes four pixels a step anyway");
  LitLighter lit(false, {}, width);
  engine::DrawList list;
  for (int i = 0; i < 10; ++i) lit.Show(*host, list);
  for (auto _ : state) lit.Show(*host, list);
  soft::UseWideLanes(true);
}
BENCHMARK(BM_LitFrameFourPixelSteps)->ArgName("width")->Arg(360)->Arg(720)->Unit(benchmark::kMillisecond);

// The lit lighter struck as hard as the wheel throws sparks (its most per second), at 540x960.
void BM_StrikeFrame(benchmark::State& state) {
  auto host = OpenHost(540);
  if (!host) return state.SkipWithError("no SDL host");
  LitLighter lit(false, {}, 540);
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
  LitLighter lit(false, {}, 540);
  app::UxPreferences::Of(lit.world).burnTimeEnabled.SetValue(state.range(0) != 0);
  engine::DrawList list;
  for (int i = 0; i < 10; ++i) lit.Show(*host, list);
  for (auto _ : state) lit.Show(*host, list);
}
BENCHMARK(BM_BurnTimeFrame)->ArgName("counter")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A fake microphone hearing a quiet room's hiss at 16 kHz, looped, a frame's worth before each
// frame, with (`breathing`) a soft breath rising in it from the first second to the third.
struct ListeningMic {
  std::shared_ptr<engine::FakeCaptureDevice> device = std::make_shared<engine::FakeCaptureDevice>();
  std::vector<float> heard = std::vector<float>(16000 * 4);
  std::size_t at = 0;
  explicit ListeningMic(bool breathing) {
    std::uint32_t noise = 1;
    for (std::size_t i = 0; i < heard.size(); ++i) {
      noise = noise * 1664525u + 1013904223u;
      const float white = static_cast<float>(noise >> 8) / 8388608.f - 1.f;
      const float t = static_cast<float>(i) / 16000.f;
      heard[i] = white * (0.002f + (breathing && t > 1 && t < 3 ? 0.04f : 0.f));
    }
  }
  void Show(LitLighter& lit, sdl::SdlBackend& host, engine::DrawList& list) {
    constexpr std::size_t kPerFrame = 16000 / 60;
    if (at + kPerFrame > heard.size()) at = 0;
    device->Feed(std::span(heard).subspan(at, kPerFrame));
    at += kPerFrame;
    lit.Show(host, list);
  }
};

// The lit frame with "Blow it out" on: the microphone open and the breath detector hearing a
// frame's worth of room noise each frame, with (breath:1) a soft breath rising and falling in it
// half the time, so the flame flutters and bends then, and repaints more.
void BM_LitFrameListening(benchmark::State& state) {
  const bool breathing = state.range(1) != 0;
  const int width = static_cast<int>(state.range(0));
  auto host = OpenHost(width);
  if (!host) return state.SkipWithError("no SDL host");
  ListeningMic mic(breathing);
  LitLighter lit(false, mic.device, width);
  app::UxPreferences::Of(lit.world).blowEnabled.SetValue(true);
  if (!mic.device->IsOpen()) return state.SkipWithError("the microphone did not open");
  engine::DrawList list;
  for (int i = 0; i < 10; ++i) mic.Show(lit, *host, list);
  for (auto _ : state) mic.Show(lit, *host, list);
}
BENCHMARK(BM_LitFrameListening)
    ->ArgNames({"width", "breath"})
    ->ArgsProduct({{540, 720}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The lit frame with the lighter's extras named by the bits of `extras` on (1 blow it out, 2
// wave it, 4 touch it, 8 burn time; 0 none, 15 all): the microphone open on a quiet room, the
// swing meter reading a still phone, the finger's watch and the burn counter running. Nothing
// swings, blows or touches, so the picture is the plain lit one. Each extra alone at 540x960;
// none and all four at every size.
void BM_AllExtrasFrame(benchmark::State& state) {
  const auto bits = state.range(0);
  const int width = static_cast<int>(state.range(1));
  auto host = OpenHost(width);
  if (!host) return state.SkipWithError("no SDL host");
  ListeningMic mic(false);
  LitLighter lit(false, mic.device, width);
  app::UxPreferences& prefs = app::UxPreferences::Of(lit.world);
  int bit = 1;
  for (auto* extra : {&prefs.blowEnabled, &prefs.waveEnabled, &prefs.touchEnabled, &prefs.burnTimeEnabled}) {
    extra->SetValue((bits & bit) != 0);
    bit *= 2;
  }
  if (((bits & 1) != 0) != mic.device->IsOpen())
    return state.SkipWithError("the microphone is not open exactly while blowing is on");
  engine::DrawList list;
  for (int i = 0; i < 10; ++i) mic.Show(lit, *host, list);
  for (auto _ : state) mic.Show(lit, *host, list);
}
BENCHMARK(BM_AllExtrasFrame)
    ->ArgNames({"extras", "width"})
    ->ArgsProduct({{1, 2, 4, 8}, {540}})
    ->ArgsProduct({{0, 15}, {360, 540, 720, 1080, 1440}})
    ->Unit(benchmark::kMillisecond);

// No code of ours: a bare SDL program's frame at the same window size.
void BM_FloorFrame(benchmark::State& state) { RunFloorFrames(state, static_cast<int>(state.range(0))); }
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
    const double four = reporter.Median("BM_LitFrameFourPixelSteps/width:" + std::to_string(width));
    if (four > 0 && floor > 0)
      std::printf("  the same, four pixels a step: %.2f (median %.3f ms)\n", four / floor, four);
  }
  for (int width : {540, 720})
    for (int breath : {0, 1}) {
      const double listening =
          reporter.Median("BM_LitFrameListening/width:" + std::to_string(width) + "/breath:" + std::to_string(breath));
      const double floor = reporter.Median("BM_FloorFrame/width:" + std::to_string(width));
      if (listening > 0 && floor > 0)
        std::printf("lit frame listening, %s / floor frame at width %d: %.2f (medians %.3f ms / %.3f ms)\n",
                    breath ? "a soft breath half the time" : "room noise", width, listening / floor, listening, floor);
    }
  const double strike = reporter.Median("BM_StrikeFrame");
  const double floor540 = reporter.Median("BM_FloorFrame/width:540");
  static const std::pair<int, const char*> kExtras[] = {{0, "no extra"}, {1, "blow it out"}, {2, "wave it"},
                                                        {4, "touch it"}, {8, "burn time"},   {15, "all four extras"}};
  for (const auto& [extras, what] : kExtras) {
    const double with = reporter.Median("BM_AllExtrasFrame/extras:" + std::to_string(extras) + "/width:540");
    if (with > 0 && floor540 > 0)
      std::printf("lit frame with %s on / floor frame at width 540: %.2f (medians %.3f ms / %.3f ms)\n", what,
                  with / floor540, with, floor540);
  }
  for (int width : {360, 540, 720, 1080, 1440}) {
    const std::string w = std::to_string(width);
    const double none = reporter.Median("BM_AllExtrasFrame/extras:0/width:" + w);
    const double all = reporter.Median("BM_AllExtrasFrame/extras:15/width:" + w);
    const double floor = reporter.Median("BM_FloorFrame/width:" + w);
    if (none > 0 && all > 0 && floor > 0)
      std::printf("lit frame at width %d, extras none / all four over the floor: %.2f / %.2f (all over none %.2f)\n",
                  width, none / floor, all / floor, all / none);
  }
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
