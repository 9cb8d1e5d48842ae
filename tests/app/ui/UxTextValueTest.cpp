// The text value: counting steps and timing, the jump on an interrupted count, the formats,
// the string binding, deactivation and FindText.
#include "app/ui/UxTextValue.h"
#include "common/UiWorld.h"

namespace app {
namespace {

// Make builds a label with a UxTextValue next to it, and the tests write to its value and follow
// the text on the label. Watch runs a number of frames and returns each text that appeared with
// its time, while Frames only lets them pass; a frame is 0.01 s. With format i and a change
// greater than one the number counts up in ticks; the other changes tested here appear at once.
class UxTextValueTest : public test::UiWorld {
 protected:
  engine::Text* label = nullptr;

  // A text value whose fields are set before its first activation.
  UxTextValue& Make(float timeChange, FormatValue format = FormatValue::i, float start = 0,
                    const std::string& name = "coins") {
    // The value is given its start before activation, so the label opens with that number and does
    // not count up to it.
    engine::World::BuildScope scope(world);
    engine::SceneObject& o = AddRect(name, {540, 960}, {400, 100}).Owner();
    // The member follows the newest label, so a test that calls Make repeatedly checks the last
    // one built.
    label = &o.AddComponent<engine::Text>();
    auto& tv = o.AddComponent<UxTextValue>();
    tv.nameText = name;
    tv.timeChange = timeChange;
    tv.format = format;
    tv.value.SetValue(start);
    return tv;
  }
  static std::vector<std::string> Texts(const std::vector<Shown>& seen) {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.text);
    return out;
  }
};

TEST_F(UxTextValueTest, CountsFrom0To100In20StepsOf5AtTickIntervals) {
  UxTextValue& tv = Make(1.0f);
  EXPECT_EQ(label->text, "0");
  const double start = world.GetClock().time;
  tv.value.SetValue(100);
  EXPECT_EQ(label->text, "0");
  // 150 frames are 1.5 s, well past the one-second count, so changes after the target was reached
  // would be caught too.
  const auto seen = Watch(*label, 150);
  std::vector<std::string> expected;
  for (int v = 5; v <= 100; v += 5) expected.push_back(std::to_string(v));
  EXPECT_EQ(Texts(seen), expected);
  ASSERT_EQ(seen.size(), 20u);
  // A tick lands on a frame, so it may be late by up to about one frame of 0.01 s; the tolerance
  // is just above that.
  EXPECT_NEAR(seen.front().time - start, 0.05, 0.011);
  EXPECT_NEAR(seen.back().time - start, 1.0, 0.03);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i].time - seen[i - 1].time, 0.05, 0.011);
}

TEST_F(UxTextValueTest, AChangeOfOneOrLessShowsAtOnce) {
  UxTextValue& tv = Make(1.0f, FormatValue::i, 10);
  tv.value.SetValue(11);
  EXPECT_EQ(label->text, "11");
  // From 11 to 10.2 is a step of 0.8, so it does not count, and 10.2 is shown rounded as 10.
  tv.value.SetValue(10.2f);
  EXPECT_EQ(label->text, "10");
  EXPECT_TRUE(Watch(*label, 50).empty()) << "nothing counts afterwards";
}

TEST_F(UxTextValueTest, ANewValueDuringACountJumpsToTheOldTargetAndCountsOn) {
  UxTextValue& tv = Make(1.0f);
  tv.value.SetValue(100);
  // 30 frames are 0.3 s, which is six ticks of 0.05 s, and six steps of 5 show 30.
  Frames(30);
  EXPECT_EQ(label->text, "30");
  tv.value.SetValue(200);
  EXPECT_EQ(label->text, "100") << "from the previous value, not the number shown";
  const auto seen = Watch(*label, 150);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().text, "105");
  EXPECT_EQ(seen.back().text, "200");
  // From 100 to 200 there are again 20 steps of 5. The exact number also shows that no tick of the
  // interrupted count is still running.
  EXPECT_EQ(seen.size(), 20u);
}

TEST_F(UxTextValueTest, DeactivationStopsACountWhereItIs) {
  UxTextValue& tv = Make(1.0f);
  tv.value.SetValue(100);
  Frames(30);
  tv.Owner().SetActive(false);
  Frames(100);
  EXPECT_EQ(label->text, "30");
  tv.Owner().SetActive(true);
  EXPECT_EQ(label->text, "100") << "reactivation shows the current value";
}

TEST_F(UxTextValueTest, FormatsWriteTheValueAtOnce) {
  struct Case {
    FormatValue format;
    float timeChange;
    float v;
    const char* shown;
  } cases[] = {
      {FormatValue::i, 0, 2.5f, "3"},          {FormatValue::i, 0, 99.4f, "99"},  {FormatValue::i, 0, -2.5f, "-3"},
      {FormatValue::i, 0, 1234567, "1234567"}, {FormatValue::f, 1, 2.5f, "2.50"}, {FormatValue::f, 0, -0.125f, "-0.12"},
      {FormatValue::s, 0, 2.5f, "2.5"},        {FormatValue::s, 0, 100, "100"},   {FormatValue::s, 1, 0.1f, "0.1"},
  };
  // Format i rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Format f writes two
  // decimals, and even with a timeChange of 1 it shows 2.50 without counting.
  for (const Case& c : cases) {
    UxTextValue& tv = Make(c.timeChange, c.format);
    tv.value.SetValue(c.v);
    EXPECT_EQ(label->text, c.shown) << c.v;
  }
}

TEST_F(UxTextValueTest, OtherTypeShowsTheStringAndIgnoresTheNumber) {
  UxTextValue* tv = nullptr;
  {
    // This scope stays open after the one inside Make has closed, so isOtherType and the string
    // are set before the first activation.
    engine::World::BuildScope scope(world);
    tv = &Make(0);
    tv->isOtherType = true;
    tv->valueString.SetValue("start");
  }
  EXPECT_EQ(label->text, "start");
  tv->value.SetValue(42);
  EXPECT_EQ(label->text, "start");
  tv->valueString.SetValue("next");
  EXPECT_EQ(label->text, "next");
}

TEST_F(UxTextValueTest, FindTextFindsInactiveOnesByExactName) {
  UxTextValue& coins = Make(0, FormatValue::i, 0, "coins");
  coins.Owner().SetActive(false);
  Make(0, FormatValue::i, 0, "stars");
  EXPECT_EQ(UxTextValue::FindText("coins"), &coins);
  // The name must match in case too, although "coins" exists and is found while inactive.
  EXPECT_EQ(UxTextValue::FindText("Coins"), nullptr);
  EXPECT_EQ(UxTextValue::FindText(""), nullptr);
}

}  // namespace
}  // namespace app
