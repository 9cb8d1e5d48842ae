// Input scripts: what parses, what is refused with which message, and how playback feeds
// the world's input frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/scene/World.h"

using namespace engine;

namespace {

// The accel line stands after two later events, so it must move to the front, while down and move,
// both at 0.5, must not swap. The carriage return after "up" has to be dropped too, since a stray
// word there would be refused.
TEST(InputScript, ParsesEveryEventSkipsCommentsAndSortsByTimeKeepingFileOrder) {
  std::string error;
  auto script = InputScript::Parse(
      "# lid test\n"
      "at 0.5 down 540 1200   # press\n"
      "\n"
      "at 0.5 move 400 1200\n"
      "at 0.2 accel 0 -1 0\n"
      "at 1 up\r\n"
      "at 1 key escape\n"
      "at 1.5 timescale 0\n"
      "at 2 shot out/a.png\n",
      "s.txt", error);
  ASSERT_TRUE(script) << error;
  // Nine lines less the comment and the blank one leave seven events.
  ASSERT_EQ(script->events.size(), 7u);
  EXPECT_EQ(script->events[0].type, ScriptEvent::Type::Accel);
  EXPECT_EQ(script->events[1].type, ScriptEvent::Type::Down);
  EXPECT_EQ(script->events[2].type, ScriptEvent::Type::Move);
  // Index 4 follows "up" at index 3: both are at time 1 and keep their order in the file.
  EXPECT_EQ(script->events[4].key, Key::Escape);
  EXPECT_EQ(script->events[6].file, "out/a.png");
  // The end is the time of the latest event, here the shot.
  EXPECT_DOUBLE_EQ(script->EndTime(), 2.0);
}

// Messages start with the name passed to Parse and a line number from 1 that counts blank lines,
// as the f:2 case shows. Missing and surplus words are both refused, and a time of nan is turned
// down although common number parsers accept it.
TEST(InputScript, MalformedLinesNameTheFileTheLineAndTheFault) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"down 1 2", "f:1: expected 'at TIME EVENT', got 'down'"},
      {"at", "f:1: expected 'at TIME EVENT'"},
      {"\nat x down 1 2", "f:2: time 'x' is not a number of seconds >= 0"},
      {"at -1 up", "f:1: time '-1' is not a number of seconds >= 0"},
      {"at 1 down 5", "f:1: expected 'at T down|move X Y'"},
      {"at 1 move 5 y", "f:1: 'y' is not a number"},
      {"at 1 up now", "f:1: expected 'at T up'"},
      {"at 1 accel 0 1", "f:1: expected 'at T accel X Y Z'"},
      {"at 1 key", "f:1: expected 'at T key NAME'"},
      {"at 1 key hyper", "f:1: unknown key 'hyper'"},
      {"at 1 timescale -2", "f:1: time scale must be >= 0"},
      {"at 1 shot", "f:1: expected 'at T shot FILE'"},
      {"at 1 jump", "f:1: unknown event 'jump' (down, move, up, accel, key, timescale, shot)"},
      {"at nan up", "f:1: time 'nan' is not a number of seconds >= 0"},
  };
  for (const Case& c : cases) {
    std::string error;
    // A refused script yields nothing at all, not the events read before the bad line.
    EXPECT_FALSE(InputScript::Parse(c.text, "f", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Limits are inclusive: 100, 16 and the corners of the point range pass, while 2161, -1921 and
// 16.5 do not. The point range reaches one canvas size beyond each side, so x runs from -1080 to 2
// * 1080 = 2160. Values such as 1e39 exceed the largest float, about 3.4e38, and must be reported
// as too large before they are narrowed to infinity.
TEST(InputScript, ValuesNoDeviceCanProduceAreRefusedAndTheEdgesOfTheirRangesKept) {
  struct Case {
    const char* text;
    const char* error;  // null: accepted
  } cases[] = {
      {"at 1 timescale 1e12", "f:1: time scale must be <= 100"},
      {"at 1 timescale 1e20", "f:1: time scale must be <= 100"},
      {"at 1 timescale 1e39", "f:1: time scale must be <= 100"},
      {"at 1 timescale inf", "f:1: 'inf' is not a number"},
      {"at 1 timescale nan", "f:1: 'nan' is not a number"},
      {"at 1 timescale 100", nullptr},
      {"at 1 timescale 0", nullptr},
      {"at 1 down 1e39 0", "f:1: point 1e39 0 is too far off the 1080x1920 canvas (x -1080..2160, y -1920..3840)"},
      {"at 1 move 0 -1921", "f:1: point 0 -1921 is too far off the 1080x1920 canvas (x -1080..2160, y -1920..3840)"},
      {"at 1 move 2161 0", "f:1: point 2161 0 is too far off the 1080x1920 canvas (x -1080..2160, y -1920..3840)"},
      {"at 1 move 1e308 1e308",
       "f:1: point 1e308 1e308 is too far off the 1080x1920 canvas (x -1080..2160, y -1920..3840)"},
      {"at 1 move -inf 0", "f:1: '-inf' is not a number"},
      {"at 1 down -1080 3840", nullptr},
      {"at 1 move 2160 -1920", nullptr},
      {"at 1 accel 0 -16.5 0", "f:1: acceleration '-16.5' is beyond 16 g, more than a phone's sensor reports"},
      {"at 1 accel 0 0 1e39", "f:1: acceleration '1e39' is beyond 16 g, more than a phone's sensor reports"},
      {"at 1 accel 0 nan 0", "f:1: 'nan' is not a number"},
      {"at 1 accel 16 -16 16", nullptr},
      {"at inf up", "f:1: time 'inf' is not a number of seconds >= 0"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto script = InputScript::Parse(c.text, "f", error);
    if (c.error) {
      EXPECT_FALSE(script) << c.text;
      EXPECT_EQ(error, c.error) << c.text;
    } else {
      ASSERT_TRUE(script) << c.text << ": " << error;
      // Checks the three value slots whichever event it is, so a slot the event does not use must
      // hold a finite number as well.
      for (const auto& e : script->events)
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(e.value[i])) << c.text;
    }
  }
}

TEST(InputScript, AMissingFileIsAnErrorNamingIt) {
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", error));
  // No line number appears here, because the failure concerns the file as a whole.
  EXPECT_EQ(error, "/nonexistent/script.txt: cannot be read");
}

// Each round calls Apply with the time reached and then steps the world. The times used, 0.05 to
// 0.35, fall between those in the script, so nothing hangs on comparing equal fractions.
TEST(ScriptPlayer, FeedsPointerKeysAccelerationAndTimeScaleWhenTheirTimeComes) {
  std::string error;
  auto script = InputScript::Parse(
      "at 0 accel 0.5 -0.5 0\nat 0.1 down 100 1820\nat 0.1 move 200 1820\nat 0.2 up\n"
      "at 0.2 key escape\nat 0.3 timescale 0.5\nat 0.3 shot x.png\n",
      "s", error);
  ASSERT_TRUE(script) << error;
  World world;
  ScriptPlayer player(*script);

  // The return value lists the screenshots that have come due, and at this time there are none.
  // Only the accel event at time 0 is delivered.
  EXPECT_TRUE(player.Apply(world, 0.05).empty());
  EXPECT_EQ(engine::Input::Of(world).Acceleration(), Vec3(0.5f, -0.5f, 0));
  EXPECT_TRUE(engine::Input::Of(world).PointerEvents().empty());
  world.Step(0.05f);

  player.Apply(world, 0.15);
  const auto& events = engine::Input::Of(world).PointerEvents();
  // Two events with the same time arrive in one frame, in script order; neither replaces the
  // other.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
  // The script's y of 1820 becomes 1920 - 1820 = 100 in the world's y-up input.
  EXPECT_EQ(events[0].position, Vec2(100, 100)) << "y counts from the top in scripts";
  EXPECT_EQ(events[1].position, Vec2(200, 100));
  world.Step(0.1f);

  player.Apply(world, 0.25);
  EXPECT_TRUE(engine::Input::Of(world).KeyPressedThisFrame(Key::Escape));
  EXPECT_FALSE(engine::Input::Of(world).PointerHeld());
  world.Step(0.1f);

  // The script has no event for releasing a key, so the player lets go of it itself on the next
  // Apply. The caller takes the screenshot, going by the names returned.
  const auto shots = player.Apply(world, 0.35);
  EXPECT_FALSE(engine::Input::Of(world).KeyHeld(Key::Escape)) << "a key is released the frame after";
  EXPECT_EQ(shots, std::vector<std::string>{"x.png"});
  // The scale is set on the world's clock by Apply itself, before any further step.
  EXPECT_FLOAT_EQ(world.GetClock().timeScale, 0.5f);
  EXPECT_TRUE(player.Finished());
}

}  // namespace
