// One frame step of a scene of 1,000 objects with 2,000 components that each do a little
// work, beside a floor: a plain loop over the same work with no engine around it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine/scene/World.h"

namespace {

// The "little work": advance a phase and take its sine, as a wobble or a blink would.
struct Work {
  float phase = 0;
  float speed = 1;
  float value = 0;
  void Run(float dt) {
    phase += dt * speed;
    if (phase > 6.2831853f) phase -= 6.2831853f;
    value = std::sin(phase);
  }
};

class Wobble : public engine::Component {
 public:
  Work work;
  void OnUpdate() override { work.Run(GetWorld().GetClock().deltaTime); }
};

constexpr int kObjects = 1000;
constexpr int kComponentsPerObject = 2;
constexpr float kDt = 1.f / 60.f;

void BM_FrameStep(benchmark::State& state) {
  engine::World world;
  engine::SceneObject& root = world.CreateObject("root");
  for (int i = 0; i < kObjects; ++i) {
    engine::SceneObject& o = world.CreateObject("o", &root);
    for (int c = 0; c < kComponentsPerObject; ++c)
      o.AddComponent<Wobble>().work.speed = 1.f + static_cast<float>(i % 7);
  }
  world.Step(kDt);
  for (auto _ : state) {
    world.Step(kDt);
    benchmark::ClobberMemory();
  }
  state.counters["components"] = kObjects * kComponentsPerObject;
}
BENCHMARK(BM_FrameStep);

void BM_FrameFloor(benchmark::State& state) {
  std::vector<Work> works(kObjects * kComponentsPerObject);
  for (std::size_t i = 0; i < works.size(); ++i) works[i].speed = 1.f + static_cast<float>((i / 2) % 7);
  for (auto _ : state) {
    for (Work& w : works) w.Run(kDt);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameFloor);

}  // namespace

BENCHMARK_MAIN();
