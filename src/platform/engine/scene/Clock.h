// Frame time: the global time scale, scaled and unscaled frame deltas, game and real time.
// The host advances it with real elapsed seconds; tests advance it by exact steps.
#pragma once

#include <cstdint>

namespace engine {

struct Clock {
  float timeScale = 1;
  float deltaTime = 0;          // scaled by timeScale
  float unscaledDeltaTime = 0;  // real seconds of the last frame
  double time = 0;              // game time since start, stands still at timeScale 0
  double realtime = 0;          // real time since start
  std::int64_t frameCount = 0;

  void Advance(float realSeconds) {
    unscaledDeltaTime = realSeconds;
    deltaTime = realSeconds * timeScale;
    time += deltaTime;
    realtime += realSeconds;
    ++frameCount;
  }
};

}  // namespace engine
