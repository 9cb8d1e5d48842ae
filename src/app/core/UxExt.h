// Vector extension helpers. Header-only, stateless.
#pragma once

#include "platform/engine/core/Math.h"

namespace app {

struct UxExt {
  UxExt() = delete;
  static engine::Vec2 XY(engine::Vec3 v) { return {v.x, v.y}; }
};

}  // namespace app
