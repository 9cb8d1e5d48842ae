// The engine toggle: clicks flip it while interactable, listeners hear changes only, its graphic
// follows the state, and it draws its box and, without a graphic, its own mark.
#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ToggleWidget.h"

namespace engine::test {
namespace {

// Taps the centre of a 100 x 100 toggle and checks its state, what listeners hear and the vertices
// drawn. The connection records each notification in heard, so comparing that list shows changes
// and silence alike. Clicks and the setters act on the same state, and interactable, its own or
// that of a group above it, gates the clicks.
class ToggleWidgetTest : public UiFixture {
 protected:
  const Vec2 at{540, 960};
  ToggleWidget& toggle = AddRect("toggle", at, {100, 100}).AddComponent<ToggleWidget>();
  std::vector<bool> heard;
  Connection onChanged = toggle.OnValueChanged().Connect([this](bool on) { heard.push_back(on); });
};

TEST_F(ToggleWidgetTest, AClickFlipsItAndListenersHearOnlyChanges) {
  Tap(at);
  EXPECT_TRUE(toggle.IsOn());
  Tap(at);
  EXPECT_FALSE(toggle.IsOn());
  toggle.SetIsOn(false);
  // Switches it on silently, so the abandoned press below has a state it could wrongly flip.
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "an equal value and a silent set notify nobody";
  Press(at);
  Move({100, 100});
  Release({100, 100});
  EXPECT_TRUE(toggle.IsOn()) << "a press released elsewhere is no click";
}

TEST_F(ToggleWidgetTest, NoFlipWhileItOrItsGroupIsNotInteractable) {
  toggle.interactable = false;
  Tap(at);
  EXPECT_FALSE(toggle.IsOn());
  toggle.interactable = true;
  // The group sits on the parent canvas, so the block has to reach the toggle from above.
  canvas->AddComponent<CanvasGroup>().interactable = false;
  Tap(at);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_TRUE(heard.empty());
}

TEST_F(ToggleWidgetTest, ItsGraphicShowsWhileOnAndWithoutOneItDrawsAMarkOfItsOwn) {
  EXPECT_EQ(Draw().vertices.size(), 4u) << "off: the box only";
  toggle.SetIsOn(true);
  const DrawList on = Draw();
  ASSERT_EQ(on.vertices.size(), 8u) << "on: the box and the mark";
  // The mark is 50 wide and centred, so its left edge is at 515; vertices 0 to 3 are the box's.
  EXPECT_FLOAT_EQ(on.vertices[4].position.x, 540 - 25) << "the mark is the middle half of the box";
  EXPECT_EQ(on.vertices[4].color, toggle.markColor);

  Image& check = AddImage("check", at, {60, 60}, &toggle.Owner());
  toggle.graphic = &check;
  toggle.SetIsOn(false);
  EXPECT_FALSE(check.Enabled());
  toggle.SetIsOn(true);
  EXPECT_TRUE(check.Enabled());
  EXPECT_EQ(Draw().vertices.size(), 8u) << "the box and the graphic; no mark of its own";
  Inspector out;
  toggle.Describe(out);
  EXPECT_EQ(Inspector::ToText(out.Entries()[0].value), "true");
}

}  // namespace
}  // namespace engine::test
