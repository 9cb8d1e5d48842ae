// Window events to engine input: the letterbox mapping of mouse and finger positions into
// canvas units (y up), touches and their phases, keys, and quit; readings of the accelerometer
// that are not numbers never reach the world.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/sdl/SdlInputMapper.h"
#include "platform/sdl/SdlMotion.h"

namespace sdl {
namespace {

using engine::Vec2;

// Feeds hand-built SDL events to the mapper and checks what engine input holds afterwards. Mouse
// events carry window pixels and finger events fractions of the window, and a letterbox turns both
// into canvas units. Apply takes events one at a time; EndEvents then publishes the touches of the
// frame, so it comes before Touches is read, and EndFrame drops what lasts one frame. The motion
// test does the same with accelerometer events, and MapKey is checked alone.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

TEST(SdlInputMapper, MouseClickBecomesPointerDownAndUpInCanvasUnits) {
  SdlInputMapper mapper;
  engine::Input input;
  // The canvas fits at scale 0.5, min(1000/1080, 960/1920), giving a 540 x 960 picture with bars
  // of 230 at each side. A click at (500, 480) becomes (500 - 230) / 0.5 = 540 and (960 - 480) /
  // 0.5 = 960.
  const soft::Letterbox box = soft::Letterbox::Fit({1080, 1920}, {1000, 960}, {1000, 960});
  mapper.Apply(Mouse(SDL_MOUSEMOTION, 500, 480), box, input);
  mapper.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480), box, input);
  mapper.Apply(Mouse(SDL_MOUSEBUTTONUP, 730, 0), box, input);
  ASSERT_EQ(input.PointerEvents().size(), 3u);
  EXPECT_EQ(input.PointerEvents()[1].type, engine::PointerEvent::Type::Down);
  ExpectNear(input.PointerEvents()[1].position, {540, 960});
  EXPECT_EQ(input.PointerEvents()[2].type, engine::PointerEvent::Type::Up);
  // (730 - 230) / 0.5 = 1000, and the top window row is the highest canvas y, 1920.
  ExpectNear(input.PointerEvents()[2].position, {1000, 1920});
  EXPECT_TRUE(input.PointerPressedThisFrame());
  EXPECT_TRUE(input.PointerReleasedThisFrame());
}

TEST(SdlInputMapper, MouseEventsSynthesisedFromTouchAreIgnored) {
  SdlInputMapper mapper;
  engine::Input input;
  const soft::Letterbox box = soft::Letterbox::Fit({1080, 1920}, {540, 960}, {540, 960});
  // SDL can send a mouse copy of a touch, marked by this id; taking both would count one finger
  // twice.
  mapper.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), box, input);
  mapper.Apply(Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID), box, input);
  EXPECT_TRUE(input.PointerEvents().empty());
}

TEST(SdlInputMapper, FingersAreTouchesAndPointersFirstFingerIsPointerZero) {
  SdlInputMapper mapper;
  engine::Input input;
  const soft::Letterbox box = soft::Letterbox::Fit({1080, 1920}, {540, 960}, {540, 960});
  mapper.Apply(FingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.5f), box, input);
  mapper.Apply(FingerEvent(SDL_FINGERDOWN, 78, 0.25f, 0.75f), box, input);
  mapper.EndEvents(input);
  ASSERT_EQ(input.Touches().size(), 2u);
  EXPECT_EQ(input.Touches()[0].fingerId, 0);
  EXPECT_EQ(input.Touches()[0].phase, engine::TouchPhase::Began);
  ExpectNear(input.Touches()[0].position, {540, 960});
  EXPECT_EQ(input.Touches()[1].fingerId, 1);
  // x is 0.25 * 1080 = 270; y is flipped, (1 - 0.75) * 1920 = 480.
  ExpectNear(input.Touches()[1].position, {270, 480});
  // The pointer position follows the latest event, here the second finger's.
  ExpectNear(input.PointerPosition(), {270, 480});
  input.EndFrame();

  // Next frame: the first lifts, the second stands still.
  mapper.Apply(FingerEvent(SDL_FINGERUP, 77, 0.5f, 0.25f), box, input);
  mapper.EndEvents(input);
  // A lifted finger stays in the list for the frame it lifts in, so its Ended phase can be read.
  ASSERT_EQ(input.Touches().size(), 2u);
  EXPECT_EQ(input.Touches()[0].phase, engine::TouchPhase::Ended);
  ExpectNear(input.Touches()[0].position, {540, 1440});
  EXPECT_EQ(input.Touches()[1].phase, engine::TouchPhase::Stationary);
  input.EndFrame();

  // The lifted finger is gone; a new one takes the free pointer 0 again.
  mapper.Apply(FingerEvent(SDL_FINGERDOWN, 90, 0.1f, 0.1f), box, input);
  mapper.Apply(FingerEvent(SDL_FINGERMOTION, 78, 0.3f, 0.75f), box, input);
  mapper.EndEvents(input);
  ASSERT_EQ(input.Touches().size(), 2u);
  EXPECT_EQ(input.Touches()[0].phase, engine::TouchPhase::Moved);
  // The older finger 78 with id 1 comes before the new one with id 0: an index into the list is
  // not a fingerId.
  EXPECT_EQ(input.Touches()[0].fingerId, 1);
  EXPECT_EQ(input.Touches()[1].fingerId, 0);
}

TEST(SdlInputMapper, AFingerReportedAtNoNumberIsDroppedAndLiftedWhereItLastWas) {
  const float nan = std::nanf("");
  SdlInputMapper mapper;
  engine::Input input;
  const soft::Letterbox box = soft::Letterbox::Fit({1080, 1920}, {540, 960}, {540, 960});
  mapper.Apply(FingerEvent(SDL_FINGERDOWN, 5, nan, 0.5f), box, input);
  mapper.EndEvents(input);
  EXPECT_TRUE(input.PointerEvents().empty());
  EXPECT_TRUE(input.Touches().empty());
  input.EndFrame();

  mapper.Apply(FingerEvent(SDL_FINGERDOWN, 6, 0.5f, 0.5f), box, input);
  mapper.Apply(FingerEvent(SDL_FINGERMOTION, 6, 0.5f, std::numeric_limits<float>::infinity()), box, input);
  // The lift cannot be dropped like the motion, or the finger would stay down for good; it ends at
  // the last good position, the press at (540, 960).
  mapper.Apply(FingerEvent(SDL_FINGERUP, 6, nan, nan), box, input);
  mapper.EndEvents(input);
  ASSERT_EQ(input.PointerEvents().size(), 2u) << "the motion is dropped";
  EXPECT_EQ(input.PointerEvents()[1].type, engine::PointerEvent::Type::Up);
  ExpectNear(input.PointerEvents()[1].position, {540, 960});
  ASSERT_EQ(input.Touches().size(), 1u);
  ExpectNear(input.Touches()[0].position, {540, 960});
}

TEST(SdlMotion, AReadingThatIsNotANumberLeavesTheLastGoodOneStanding) {
  SdlMotion motion;
  auto report = [&](float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    e.csensor.data[0] = x;
    e.csensor.data[1] = y;
    e.csensor.data[2] = z;
    motion.Handle(e);
  };
  report(std::nanf(""), 0, 0);
  // Nothing good has come yet, so there is no reading rather than a zero one.
  EXPECT_FALSE(motion.Reading());
  report(0, SDL_STANDARD_GRAVITY, 0);
  report(0, std::numeric_limits<float>::infinity(), 0);
  ASSERT_TRUE(motion.Reading());
  // One standard gravity along +y comes out as -1: the reading is in units of gravity with the
  // sign turned.
  EXPECT_NEAR(motion.Reading()->y, -1, 1e-6);
}

TEST(SdlInputMapper, KeysQuitAndClose) {
  SdlInputMapper mapper;
  engine::Input input;
  const soft::Letterbox box;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  mapper.Apply(key, box, input);
  EXPECT_TRUE(input.BackPressedThisFrame());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(mapper.Apply(quit, box, input), SdlInputMapper::Outcome::Quit);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_EQ(mapper.Apply(close, box, input), SdlInputMapper::Outcome::Quit);
}

TEST(SdlInputMapper, TypedTextKeepsItsOrderWithBackspaceAndReturnRepeatsIncluded) {
  SdlInputMapper mapper;
  engine::Input input;
  const soft::Letterbox box;
  auto text = [&](const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    mapper.Apply(e, box, input);
  };
  // repeat is nonzero for presses the system makes while a key is held down.
  auto key = [&](SDL_Keycode sym, Uint8 repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    mapper.Apply(e, box, input);
  };
  text("ab");
  key(SDLK_BACKSPACE, 0);
  key(SDLK_BACKSPACE, 1);
  text("\xD1\x8F");  // a Cyrillic letter, two bytes
  key(SDLK_RETURN, 0);
  // Backspace is kept as a character in its place and not applied to "ab", and the held key's
  // repeat adds a second \b.
  EXPECT_EQ(input.TypedText(), "ab\b\b\xD1\x8F\n");
  // Return counts both as a newline in the text and as a key press.
  EXPECT_TRUE(input.KeyPressedThisFrame(engine::Key::Return));
  input.EndFrame();
  EXPECT_EQ(input.TypedText(), "") << "typed text lasts one frame";
}

TEST(SdlInputMapper, LosingFocusReleasesPointerFingersAndKeys) {
  SdlInputMapper mapper;
  engine::Input input;
  const soft::Letterbox box = soft::Letterbox::Fit({1080, 1920}, {540, 960}, {540, 960});
  mapper.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), box, input);
  mapper.Apply(FingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f), box, input);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  mapper.Apply(key, box, input);
  mapper.EndEvents(input);
  // Ends the frame of the presses, so that the release seen below comes from losing focus.
  input.EndFrame();

  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No up events are fed for what was held, so the mapper has to release the mouse, the finger and
  // the key itself.
  EXPECT_EQ(mapper.Apply(lost, box, input), SdlInputMapper::Outcome::FocusLost);
  mapper.EndEvents(input);
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_TRUE(input.PointerReleasedThisFrame());
  EXPECT_FALSE(input.KeyHeld(engine::Key::Space));
  ASSERT_EQ(input.Touches().size(), 1u);
  // Canceled, not Ended, so that a lost focus can be told from a finger that was lifted.
  EXPECT_EQ(input.Touches()[0].phase, engine::TouchPhase::Canceled);
  input.EndFrame();
  mapper.EndEvents(input);
  // The canceled touch lasts one frame and does not come back from a later EndEvents.
  EXPECT_TRUE(input.Touches().empty());
}

// Checks both ends of the letter, digit and function-key runs with a few keys besides, and a key
// without a mapping, which gives Unknown.
TEST(MapKey, LettersDigitsFunctionKeysAndBack) {
  EXPECT_EQ(MapKey(SDLK_a), engine::Key::A);
  EXPECT_EQ(MapKey(SDLK_z), engine::Key::Z);
  EXPECT_EQ(MapKey(SDLK_0), engine::Key::Num0);
  EXPECT_EQ(MapKey(SDLK_9), engine::Key::Num9);
  EXPECT_EQ(MapKey(SDLK_F12), engine::Key::F12);
  EXPECT_EQ(MapKey(SDLK_AC_BACK), engine::Key::Escape);
  EXPECT_EQ(MapKey(SDLK_DOWN), engine::Key::Down);
  EXPECT_EQ(MapKey(SDLK_HOME), engine::Key::Home);
  EXPECT_EQ(MapKey(SDLK_j), engine::Key::J);
  EXPECT_EQ(MapKey(SDLK_F1), engine::Key::F1);
  EXPECT_EQ(MapKey(SDLK_CAPSLOCK), engine::Key::Unknown);
}

TEST(SdlInputMapper, WindowEventsThatAskForAFreshPicture) {
  SdlInputMapper mapper;
  engine::Input input;
  const soft::Letterbox box;
  // A window shown or restored needs repainting just as an exposed one does; a move leaves the
  // picture as it is.
  const std::pair<SDL_WindowEventID, SdlInputMapper::Outcome> table[] = {
      {SDL_WINDOWEVENT_SIZE_CHANGED, SdlInputMapper::Outcome::Resized},
      {SDL_WINDOWEVENT_EXPOSED, SdlInputMapper::Outcome::Exposed},
      {SDL_WINDOWEVENT_SHOWN, SdlInputMapper::Outcome::Exposed},
      {SDL_WINDOWEVENT_RESTORED, SdlInputMapper::Outcome::Exposed},
      {SDL_WINDOWEVENT_MOVED, SdlInputMapper::Outcome::None},
  };
  for (const auto& [event, outcome] : table) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    EXPECT_EQ(mapper.Apply(e, box, input), outcome) << static_cast<int>(event);
  }
}

}  // namespace
}  // namespace sdl
