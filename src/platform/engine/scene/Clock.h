// Frame time: the global time scale, scaled and unscaled frame deltas, game and real time.
// The host advances it with real elapsed seconds; tests advance it by exact steps. A step is
// bounded and finite whatever the time scale holds.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Clock {
  // The longest step of game time one frame may take: whatever time scale code sets, a frame
  // does bounded work and the clock stays finite. Well above a frame at the fastest scale the
  // app's own inputs allow.
  static constexpr float kMaxScaledStep = 10;

  float timeScale = 1;
  float deltaTime = 0;          // scaled by timeScale
  float unscaledDeltaTime = 0;  // real seconds of the last frame
  double time = 0;              // game time since start, stands still at timeScale 0
  double realtime = 0;          // real time since start
  std::int64_t frameCount = 0;

  void Advance(float realSeconds) {
    if (!(realSeconds >= 0) || !std::isfinite(realSeconds)) realSeconds = 0;
    unscaledDeltaTime = realSeconds;
    const float scaled = realSeconds * timeScale;
    deltaTime = scaled > 0 ? std::min(scaled, kMaxScaledStep) : 0;  // a NaN or negative scale stands still
    time += deltaTime;
    realtime += realSeconds;
    ++frameCount;
  }
  // Time that passed without a frame (the host slept through frames that would have changed
  // nothing). No frame is counted and the last frame's deltas stay.
  void Skip(double realSeconds) {
    if (!(realSeconds >= 0) || !std::isfinite(realSeconds)) return;
    const double scaled = realSeconds * timeScale;
    if (scaled > 0 && std::isfinite(scaled)) time += scaled;
    realtime += realSeconds;
  }
};

}  // namespace engine
