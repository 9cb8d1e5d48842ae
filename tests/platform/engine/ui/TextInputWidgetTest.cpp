// The engine text field: focus by press, typed text with Backspace and Return, the character
// limit in code points, losing focus, and what it draws.
#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/TextInputWidget.h"

namespace engine::test {
namespace {

// Drives the field through the input system and reads back its text, focus, notifications and draw
// list. A tap gives focus; Type then queues a string and steps the world once, so the whole string
// is handled in one frame and the field reports its outcome as a single change. The two
// connections collect what listeners hear, for comparison at the end of a test.
class TextInputWidgetTest : public UiFixture {
 protected:
  const Vec2 at{540, 960};
  TextInputWidget& field = AddRect("name", at, {600, 100}).AddComponent<TextInputWidget>();
  std::vector<std::string> changed, submitted;
  Connection onChanged = field.OnValueChanged().Connect([this](const std::string& t) { changed.push_back(t); });
  Connection onSubmit = field.OnSubmit().Connect([this](const std::string& t) { submitted.push_back(t); });

  void Type(std::string_view text) {
    engine::Input::Of(world).TypeText(text);
    world.Step(0.016f);
  }
  const TextItem& Shown() {
    // Kept in a member because the reference returned points into it; the next call replaces the
    // list.
    list = Draw();
    return list.texts.at(0);
  }
  DrawList list;
};

TEST_F(TextInputWidgetTest, APressFocusesTypingEditsAndReturnSubmitsAndLetsGo) {
  Type("ignored");
  EXPECT_EQ(field.GetText(), "") << "not focused yet";
  Tap(at);
  ASSERT_TRUE(field.IsFocused());
  Type("Привет");
  Type("\b\bx");  // Backspace deletes whole letters of two bytes each
  EXPECT_EQ(field.GetText(), "Привx");
  // Return submits and drops the focus in mid-string, so the text after it is lost.
  Type("y\nlater");
  EXPECT_EQ(field.GetText(), "Привxy");
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(submitted, std::vector<std::string>{"Привxy"});
  EXPECT_EQ(changed, (std::vector<std::string>{"Привет", "Привx", "Привxy"})) << "one change per frame at most";
  Type("\b");
  EXPECT_EQ(field.GetText(), "Привxy");
}

TEST_F(TextInputWidgetTest, TheLimitCountsLettersAndControlCharactersNeverGetIn) {
  field.characterLimit = 3;
  Tap(at);
  Type("абвгд");
  EXPECT_EQ(field.GetText(), "абв");
  // Backspace frees one of the three places, the tab is dropped, г takes the place and \x01 is
  // dropped.
  Type("\b\tг\x01");
  EXPECT_EQ(field.GetText(), "абг");
  field.SetText("longer\r\ntext");
  EXPECT_EQ(field.GetText(), "lon");
}

TEST_F(TextInputWidgetTest, APressElsewhereTakesTheFocusBeforeThatFramesTyping) {
  Tap(at);
  Frame([&] {
    // Press and text are queued for the same frame; were the text handled first, the x would get
    // in.
    engine::Input::Of(world).PointerDown({100, 100});
    engine::Input::Of(world).TypeText("x");
  });
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(field.GetText(), "");
  field.interactable = false;
  Tap(at);
  EXPECT_FALSE(field.IsFocused()) << "a field that is not interactable takes no focus";
}

TEST_F(TextInputWidgetTest, ItDrawsThePlaceholderWhileEmptyAndTypedMarkupAsWritten) {
  field.placeholder = "Имя";
  EXPECT_EQ(Shown().runs, (std::vector<TextRun>{{"Имя", false}}));
  EXPECT_EQ(Shown().color, field.placeholderColor);
  Tap(at);
  Type("<b>x</b>");
  // Tags are not parsed here: one plain run, with the caret as its last character.
  EXPECT_EQ(Shown().runs, (std::vector<TextRun>{{"<b>x</b>|", false}})) << "a caret while focused";
  EXPECT_EQ(Shown().color, field.textColor);
  EXPECT_EQ(Shown().anchor, TextAnchor::MiddleLeft);
}

}  // namespace
}  // namespace engine::test
