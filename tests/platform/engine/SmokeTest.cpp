/*
 * Steps an empty world once and expects one counted frame.
 */
#include <gtest/gtest.h>
#include "platform/engine/World.h"
TEST(Smoke, WorldSteps) { engine::World w; w.Step(0.016f); EXPECT_EQ(w.GetClock().frameCount, 1); }
