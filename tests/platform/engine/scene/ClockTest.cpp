// The frame clock: exact steps at ordinary time scales, and a bounded, finite step whatever
// the scale or the host's elapsed time holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/scene/Clock.h"

namespace engine {
namespace {

TEST(Clock, StepsGameTimeByTheScaledFrameCappedAndStandsStillOnANonsenseScale) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float scale;
    float real;
    float expected;
  } cases[] = {
      {1, 1.f / 60, 1.f / 60},
      {0.5f, 0.1f, 0.05f},
      {0, 0.1f, 0},
      {100, 0.1f, Clock::kMaxScaledStep},
      {1e12f, 1.f / 60, Clock::kMaxScaledStep},
      {1e20f, 1.f / 60, Clock::kMaxScaledStep},
      {kInf, 1.f / 60, Clock::kMaxScaledStep},
      {std::nanf(""), 1.f / 60, 0},
      {-1, 1.f / 60, 0},
      {1, kInf, 0},
      {1, std::nanf(""), 0},
      {1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", real " << c.real);
    Clock clock;
    clock.timeScale = c.scale;
    for (int i = 0; i < 3; ++i) clock.Advance(c.real);
    EXPECT_EQ(clock.deltaTime, c.expected);
    EXPECT_DOUBLE_EQ(clock.time, 3.0 * c.expected);
    EXPECT_TRUE(std::isfinite(clock.realtime));
    EXPECT_EQ(clock.frameCount, 3);
  }
}

}  // namespace
}  // namespace engine
