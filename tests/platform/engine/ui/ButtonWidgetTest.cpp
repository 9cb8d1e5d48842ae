// The engine button: its click signal, interactability and state tints.
#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

class ButtonWidgetTest : public UiFixture {
 protected:
  const Vec2 at{540, 960};
  // Members initialise in declaration order, so `at` must stay above `image`, and `image` above
  // `button`, which is added to the image's own object.
  Image& image = AddImage("button", at, {200, 100});
  ButtonWidget& button = image.Owner().AddComponent<ButtonWidget>();
  int clicks = 0;
  Connection counting;

  ButtonWidgetTest() {
    // With no fade a tint change lands at once, so the tests can compare `image.tint` with a state
    // colour exactly; the fade test sets its own duration.
    button.fadeDuration = 0;
    button.normalColor = Color::White();
    button.highlightedColor = Color{0.9f, 0.9f, 0.9f, 1};
    button.pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    button.disabledColor = Color{0.2f, 0.2f, 0.2f, 0.5f};
    // This handler is connected before those a test adds, so `clicks` has already gone up when
    // they run.
    counting = button.OnClick().Connect([this] { ++clicks; });
  }
};

TEST_F(ButtonWidgetTest, ClickCallsHandlersInConnectionOrderUntilDisconnected) {
  std::vector<int> order;
  Connection first = button.OnClick().Connect([&] { order.push_back(1); });
  Connection second = button.OnClick().Connect([&] { order.push_back(2); });
  Tap(at);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  first.Disconnect();
  Tap(at);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST_F(ButtonWidgetTest, HandlerDisconnectedDuringAClickIsNotCalledForIt) {
  Connection later;
  int laterCalls = 0;
  // `later` is captured by reference and gets its connection on the next statement. Connection
  // order makes this handler run first, so it cuts `later` while the same click is still being
  // delivered.
  Connection disconnecter = button.OnClick().Connect([&] { later.Disconnect(); });
  later = button.OnClick().Connect([&] { ++laterCalls; });
  Tap(at);
  EXPECT_EQ(laterCalls, 0);
}

TEST_F(ButtonWidgetTest, NoClickWhileItOrItsGroupIsNotInteractable) {
  button.interactable = false;
  Tap(at);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button.CurrentState(), ButtonWidget::State::Disabled);
  EXPECT_EQ(image.tint, button.disabledColor);

  button.interactable = true;
  // The button's own flag is true again here, so the disabled tint and the missing click come from
  // the group alone.
  auto& group = canvas->AddComponent<CanvasGroup>();
  group.interactable = false;
  world.Step(0.016f);
  EXPECT_EQ(image.tint, button.disabledColor);
  Tap(at);
  EXPECT_EQ(clicks, 0);
  group.interactable = true;
  Tap(at);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonWidgetTest, TintFollowsHoverAndPressWithoutChangingTheColour) {
  image.color = Color::Hex(0x3366ff);
  Move(at);
  EXPECT_EQ(image.tint, button.highlightedColor);
  Press(at);
  EXPECT_EQ(image.tint, button.pressedColor);
  // The button spans x 440 to 640 and this point is at 840. The press is still remembered, which
  // is why coming back shows pressed again rather than highlighted.
  Move(at + Vec2(300, 0));  // still held, but off the button
  EXPECT_EQ(image.tint, button.normalColor);
  Move(at);
  EXPECT_EQ(image.tint, button.pressedColor);
  Release(at);
  EXPECT_EQ(image.tint, button.highlightedColor);
  Move({10, 10});
  EXPECT_EQ(image.tint, button.normalColor);
  EXPECT_EQ(image.color, Color::Hex(0x3366ff));
  // The draw list shows colour times tint.
  Move(at);
  // The blue channel of 0x3366ff is 1, and the highlight tint is 0.9, so the drawn blue is 1 x 0.9
  // = 0.9.
  EXPECT_NEAR(Draw().vertices[0].color.b, 0.9f, 1e-6);
}

TEST_F(ButtonWidgetTest, TouchPressShowsPressedAndLiftingReturnsToNormal) {
  Press(at, 3);
  EXPECT_EQ(button.CurrentState(), ButtonWidget::State::Pressed);
  // Lifting pointer 3 leaves the button in Normal, whereas releasing the default pointer over it
  // in the test above leaves it highlighted.
  Release(at, 3);
  EXPECT_EQ(button.CurrentState(), ButtonWidget::State::Normal);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonWidgetTest, TintFadesInRealTimeEvenWhenTheGameIsPaused) {
  button.fadeDuration = 0.1f;
  // Scaled time stands still from here, so a fade that used it would never leave white.
  world.GetClock().timeScale = 0;
  Press(at);
  for (int i = 0; i < 3; ++i) world.Step(0.016f);  // 0.048 s of fade after the press frame
  EXPECT_GT(image.tint.r, button.pressedColor.r);
  EXPECT_LT(image.tint.r, 1.f);
  // 0.048 s and another 0.1 s exceed the 0.1 s fade, so the tint must have arrived exactly at the
  // pressed colour.
  world.RunFor(0.1f);
  EXPECT_EQ(image.tint, button.pressedColor);
}

TEST_F(ButtonWidgetTest, ExplicitTargetGraphicIsTintedInsteadOfTheOwnImage) {
  Image& other = AddImage("icon", at, {10, 10});
  // The icon lies over the button's centre, so it must not be a raycast target or the press could
  // land on it instead of the button.
  other.raycastTarget = false;
  button.targetGraphic = &other;
  Press(at);
  EXPECT_EQ(other.tint, button.pressedColor);
}

}  // namespace
}  // namespace engine::test
