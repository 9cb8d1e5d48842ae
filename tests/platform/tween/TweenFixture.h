// A headless world with its tween manager, stepped by exact frames.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace tween::testing {

inline constexpr float kFrame = 1.f / 60.f;

class TweenTest : public ::testing::Test {
 protected:
  engine::World world;
  TweenManager& tweens = world.Service<TweenManager>();

  void Frames(int n, float step = kFrame) {
    for (int i = 0; i < n; ++i) world.Step(step);
  }
};

}  // namespace tween::testing
