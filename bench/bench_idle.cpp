// CPU use of the open-ended frame loop over ten seconds: the test card, which does not change,
// beside the same card with a quad turning every frame. The idle case sleeps through the
// frames that would change nothing (waking only when something is due) and presents once. Run it under a display
// (xvfb-run) or it uses the offscreen driver. Counters: cpu_percent of one core for the whole process, presented
// frames, world steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

#include "app/scene/Scenes.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Graphic.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/host/HostLoop.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"

namespace {

constexpr auto kRun = std::chrono::seconds(10);

// A quad that turns a little every frame, so every frame's picture differs.
class TurningQuad : public engine::Graphic {
 public:
  bool NeedsFrames() const override { return true; }
  void Draw(engine::DrawList& list, const engine::DrawContext&) const override {
    const float a = angle_, r = 150;
    engine::Vec2 c[4];
    for (int i = 0; i < 4; ++i) {
      const float t = a + static_cast<float>(i) * 1.5707964f;
      c[i] = {540 + r * std::cos(t), 1500 + r * std::sin(t)};
    }
    list.AddQuad(c, {1, 0.6f, 0.2f, 1}, {0, 0}, {1, 1}, nullptr, engine::BlendMode::Alpha, &Owner());
  }

 protected:
  void OnUpdate() override { angle_ += 0.05f; }

 private:
  float angle_ = 0;
};

void BM_PacedLoop(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  sdl::SdlBackend host;
  if (!host.Open({"bench", 540, 960})) return state.SkipWithError("no SDL host");
  host.Renderer().Text().SetFonts(engine::Resources({LIGHTER_GENERATED_DIR}));
  engine::World world(engine::Platform{.assetRoots = {LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR},
                                       .imageDecoder = std::make_shared<sdl::SdlImageDecoder>()});
  // 2 and 3: the lighter screen left closed, with its four extras off and on.
  const auto mode = state.range(0);
  if (mode >= 2)
    for (const char* extra : {"BlowEnabled", "WaveEnabled", "TouchEnabled", "BurnTimeEnabled"})
      world.Store().SetInt(extra, mode == 3 ? 1 : 0);
  if (mode >= 2) world.Store().SetInt("lidHintDone", 1);  // the first run's hint is an animation
  app::BuildScene(world, {.name = mode >= 2 ? "lighter" : "main"});
  if (mode == 1) world.CreateObject("turning").AddComponent<TurningQuad>();
  double cpu = 0, wall = 0;
  int presented = 0, steps = 0;
  for (auto _ : state) {
    const std::clock_t c0 = std::clock();
    const auto t0 = std::chrono::steady_clock::now();
    host::HostLoop loop(host, world);
    loop.quitRequested = [&] { return std::chrono::steady_clock::now() - t0 >= kRun; };
    loop.Run();
    presented = loop.Stats().presented;
    steps = loop.Stats().frames;
    cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["cpu_percent"] = 100 * cpu / wall;
  state.counters["presented"] = presented;
  state.counters["steps"] = steps;
  static const char* const kIdleLabels[] = {"idle", "animated", "lighter closed, extras off",
                                            "lighter closed, extras on"};
  state.SetLabel(kIdleLabels[mode]);
}
BENCHMARK(BM_PacedLoop)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
