// A headless world with one canvas, and helpers to build rects and images on it and to press,
// move and release the pointer a frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SceneRenderer.h"

namespace engine::test {

class UiFixture : public ::testing::Test {
 protected:
  World world;
  SceneObject* canvas = nullptr;

  explicit UiFixture(Platform platform = {}) : world(std::move(platform)) {
    canvas = &world.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
  }

  // A point-anchored rect of `size` whose centre sits at canvas point `center`.
  SceneObject& AddRect(const std::string& name, Vec2 center, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent ? parent : canvas);
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    o.GetTransform().SetPosition({center, 0});
    return o;
  }

  Image& AddImage(const std::string& name, Vec2 center, Vec2 size, SceneObject* parent = nullptr) {
    return AddRect(name, center, size, parent).AddComponent<Image>();
  }

  DrawList Draw() {
    DrawList list;
    BuildDrawList(world, list);
    return list;
  }

  EventSystem& Events() { return world.Service<EventSystem>(); }

  void Press(Vec2 p, int id = 0) {
    Frame([&] { engine::Input::Of(world).PointerDown(p, id); });
  }
  void Move(Vec2 p, int id = 0) {
    Frame([&] { engine::Input::Of(world).PointerMove(p, id); });
  }
  void Release(Vec2 p, int id = 0) {
    Frame([&] { engine::Input::Of(world).PointerUp(p, id); });
  }
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }

 protected:
  // One frame, with `feed` writing its input first.
  template <class Fn>
  void Frame(Fn feed) {
    Events();  // dispatch starts with the service
    feed();
    world.Step(0.016f);
  }
};

}  // namespace engine::test
