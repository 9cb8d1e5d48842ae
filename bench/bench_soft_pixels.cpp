// The CPU compositor's own cost per pixel: a textured additive quad drawn with its texture at
// the drawn size and at 1.5 times it (what a 720-wide window makes of pictures drawn for the
// 1080-wide canvas), and tinted copies with each blend, each four pixels a step and, where the
// CPU can, eight. Items are reported in pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/soft/SoftPixels.h"

namespace {

using soft::Blend;

constexpr int kW = 720, kH = 1280;

std::vector<std::uint32_t> Noise(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::uint32_t seed = 12345;
  for (auto& p : px) {
    seed = seed * 1664525u + 1013904223u;
    const std::uint32_t a = seed >> 24;
    p = a << 24 | ((seed >> 16 & 255) * a / 255) << 16 | ((seed >> 8 & 255) * a / 255) << 8 | (seed & 255) * a / 255;
  }
  return px;
}

// `lanes` 8 where this CPU has eight-pixel steps, else skipped; 4 always.
bool Lanes(benchmark::State& state, int lanes) {
  if (!soft::UseWideLanes(lanes == 8) && lanes == 8) {
    state.SkipWithError("this CPU has no eight-pixel steps");
    return false;
  }
  return true;
}

void BM_TexturedQuad(benchmark::State& state) {
  if (!Lanes(state, static_cast<int>(state.range(2)))) return;
  const int side = 240;
  const int texSide = static_cast<int>(side * state.range(0) / 100);
  std::vector<std::uint32_t> target(kW * kH, 0xFF202020u);
  const auto texels = Noise(texSide, texSide);
  const soft::Image image{texels.data(), texSide, texSide};
  const soft::Target t{target.data(), kW, {0, 0, kW, kH}};
  const float x0 = 100.3f, y0 = 200.6f, x1 = x0 + side, y1 = y0 + side;
  const soft::Vertex v[4] = {{{x0, y0}, {255, 255, 255, 200}, {0, 0}},
                             {{x1, y0}, {255, 255, 255, 200}, {1, 0}},
                             {{x1, y1}, {255, 255, 255, 200}, {1, 1}},
                             {{x0, y1}, {255, 255, 255, 200}, {0, 1}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  for (auto _ : state) {
    soft::DrawTriangles(t, image, static_cast<Blend>(state.range(1)), v, indices, 6);
    benchmark::DoNotOptimize(target.data());
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_TexturedQuad)
    ->ArgNames({"texture_percent", "blend", "lanes"})
    ->ArgsProduct({{100, 150}, {static_cast<int>(Blend::Alpha), static_cast<int>(Blend::Add)}, {4, 8}});

void BM_TintedCopy(benchmark::State& state) {
  if (!Lanes(state, static_cast<int>(state.range(1)))) return;
  const int side = 240;
  std::vector<std::uint32_t> target(kW * kH, 0xFF202020u);
  const auto texels = Noise(side, side);
  const soft::Target t{target.data(), kW, {0, 0, kW, kH}};
  for (auto _ : state) {
    soft::Blit(t, {texels.data(), side, side}, 100, 200, {255, 200, 150, 180}, static_cast<Blend>(state.range(0)));
    benchmark::DoNotOptimize(target.data());
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_TintedCopy)
    ->ArgNames({"blend", "lanes"})
    ->ArgsProduct({{static_cast<int>(Blend::None), static_cast<int>(Blend::Alpha), static_cast<int>(Blend::Add)},
                   {4, 8}});

}  // namespace

BENCHMARK_MAIN();
