// A layer that covers the app (a full-screen advert) takes the frame's keys: nothing read
// after it hears a press, a release, a held key or typed text, until a key is pressed afresh.
#include <gtest/gtest.h>

#include "platform/engine/input/Input.h"

namespace engine {
namespace {

TEST(InputSwallowKeys, TakesThisFramesKeysAndTextAndHeldKeysReadAsUpUntilPressedAgain) {
  Input input;
  input.KeyDown(Key::Escape);
  input.KeyDown(Key::Left);
  input.TypeText("ab");
  input.SwallowKeys();
  EXPECT_FALSE(input.BackPressedThisFrame());
  EXPECT_FALSE(input.KeyHeld(Key::Left));
  EXPECT_EQ(input.TypedText(), "");
  EXPECT_FALSE(input.Holding());
  input.EndFrame();
  input.KeyUp(Key::Left);
  EXPECT_FALSE(input.KeyReleasedThisFrame(Key::Left)) << "its press was taken too";
  input.KeyDown(Key::Left);
  EXPECT_TRUE(input.KeyPressedThisFrame(Key::Left));
  EXPECT_TRUE(input.KeyHeld(Key::Left));
}

TEST(InputSwallowKeys, LeavesThePointerToTheRaycast) {
  Input input;
  input.PointerDown({10, 20});
  input.SwallowKeys();
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_EQ(input.PointerEvents().size(), 1u);
}

}  // namespace
}  // namespace engine
