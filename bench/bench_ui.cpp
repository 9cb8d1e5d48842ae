// Cost of building the draw list of a busy screen (200 images, 20 labels) and of one pointer
// raycast over it, beside a floor that only clears the list and walks the same objects.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/DrawOrder.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace engine;

// Builds the scene in its constructor, so a benchmark that declares one before its loop keeps the
// setup out of the timing. Ten panels under one canvas hold 20 images and 2 labels each, which
// gives the 200 and 20.
struct Screen {
  World world;
  Screen() {
    SceneObject& canvas = world.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    auto sprite = Sprite::FromTexture(Texture::Solid(64, 64, Color::White()));
    // All the images share this one sprite; 8 off each side of the 64 by 64 texture leaves a 48 by
    // 48 centre.
    sprite->border = {8, 8, 8, 8};
    for (int p = 0; p < 10; ++p) {
      SceneObject& panel = world.CreateObject("panel" + std::to_string(p), &canvas);
      panel.AddComponent<RectTransform>().Stretch();
      panel.AddComponent<CanvasGroup>().alpha = 0.9f;
      for (int i = 0; i < 20; ++i) {
        SceneObject& o = world.CreateObject("img", &panel);
        o.AddComponent<RectTransform>().sizeDelta = {120, 80};
        // Columns run from x = 60 to 1010 in steps of 50, less than the 120 width, so neighbours
        // overlap; rows run from y = 100 to 1630.
        o.GetTransform().SetPosition({static_cast<float>(60 + 50 * i), static_cast<float>(100 + 170 * p), 0});
        auto& img = o.AddComponent<Image>();
        img.sprite = sprite;
        // Of each panel's 20 images, 5 are Sliced, 5 Filled and 10 Simple.
        img.type = i % 4 == 0 ? Image::Type::Sliced : i % 4 == 1 ? Image::Type::Filled : Image::Type::Simple;
        img.fillMethod = Image::FillMethod::Radial360;
        img.fillAmount = 0.6f;
      }
      for (int i = 0; i < 2; ++i) {
        SceneObject& o = world.CreateObject("label", &panel);
        o.AddComponent<RectTransform>().sizeDelta = {400, 60};
        o.GetTransform().SetPosition({540, static_cast<float>(150 + 170 * p + 30 * i), 0});
        o.AddComponent<Text>().text = "Coins: <b>1200</b>";
      }
    }
  }
};

void BM_WalkOnlyFloor(benchmark::State& state) {
  Screen s;
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    int n = 0;
    VisitInDrawOrder(s.world, [&](SceneObject&, const GroupState&) { ++n; });
    // Uses the count, so the compiler can't drop the walk as dead work.
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_WalkOnlyFloor);

void BM_BuildDrawList(benchmark::State& state) {
  Screen s;
  DrawList list;
  for (auto _ : state) {
    BuildDrawList(s.world, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  // Read once after the loop, so it reports the list as the last build left it and adds nothing to
  // the timing.
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_BuildDrawList);

void BM_Raycast(benchmark::State& state) {
  Screen s;
  // Fetched before the loop, so the service lookup isn't timed with the raycast.
  EventSystem& events = s.world.Service<EventSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(events.Raycast({540, 960}));
}
BENCHMARK(BM_Raycast);

}  // namespace

BENCHMARK_MAIN();
