// The engine's seedable random source; every random draw in the app comes from here.
#pragma once

#include <cstdint>
#include <random>

#include "platform/engine/core/Math.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }

  // Uniform in [0, 1].
  float Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(gen_); }
  // Uniform in [min, max].
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform in [min, max); min when the range is empty.
  int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
  }
  Vec2 InsideUnitCircle();
  Vec3 OnUnitSphere();

 private:
  std::mt19937 gen_;
};

inline Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1.f) return v;
  }
}

inline Vec3 Random::OnUnitSphere() {
  for (;;) {
    Vec3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    const float d = glm::dot(v, v);
    if (d > 1e-6f && d <= 1.f) return v / std::sqrt(d);
  }
}

}  // namespace engine
