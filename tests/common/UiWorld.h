// A headless world with the generated sounds, one canvas, and helpers to add rects, run a
// number of exact frames and watch a label as it changes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace app::test {

class UiWorld : public ::testing::Test {
 protected:
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  engine::SceneObject* canvas = nullptr;

  UiWorld() {
    canvas = &world.CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
  }

  // A point-anchored rect of `size` whose centre sits at canvas point `center`.
  engine::RectTransform& AddRect(const std::string& name, engine::Vec2 center, engine::Vec2 size,
                                 engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = world.CreateObject(name, parent ? parent : canvas);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.sizeDelta = size;
    o.GetTransform().SetPosition({center, 0});
    return rt;
  }

  // Frames of exactly `step` seconds.
  void Frames(int count, float step = 0.01f) {
    for (int i = 0; i < count; ++i) world.Step(step);
  }

  struct Shown {
    double time;
    std::string text;
  };
  // Steps `count` frames and notes each change of the text of `label`, with the game time it showed up.
  std::vector<Shown> Watch(const engine::Text& label, int count, float step = 0.01f) {
    std::vector<Shown> seen;
    std::string last = label.text;
    for (int i = 0; i < count; ++i) {
      world.Step(step);
      if (label.text == last) continue;
      last = label.text;
      seen.push_back({world.GetClock().time, last});
    }
    return seen;
  }
};

}  // namespace app::test
