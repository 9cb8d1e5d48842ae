// Rich-text runs and the text item a label puts in the draw list.
#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"

namespace engine {
// Covers the path from markup to draw list: ParseRichText turns a string into runs of one weight,
// and a Text component puts those runs in a text item with its style. The parser is tested as a
// table of cases, the component by drawing a label through the UI fixture. This printer makes
// failed run comparisons readable, such as B"42" for a bold run. It is in TextRun's namespace
// because googletest finds PrintTo by argument-dependent lookup.
void PrintTo(const TextRun& r, std::ostream* os) { *os << (r.bold ? "B\"" : "\"") << r.text << '"'; }
}  // namespace engine

namespace engine::test {
namespace {

// The name becomes the test's suffix through the lambda below, so it must be unique and made of
// letters and digits.
struct RichCase {
  const char* name;
  const char* input;
  std::vector<TextRun> runs;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SplitsBoldRunsAndKeepsEverythingElseLiterally) {
  EXPECT_EQ(ParseRichText(GetParam().input), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "plain", {{"plain", false}}}, RichCase{"Empty", "", {}},
        RichCase{"BoldBetweenPlain", "a <b>bold</b> c", {{"a ", false}, {"bold", true}, {" c", false}}},
        RichCase{"UpperCaseTags", "<B>x</B>", {{"x", true}}},
        RichCase{"NestedBold", "<b>a<b>b</b>c</b>d", {{"abc", true}, {"d", false}}},
        // The log's own malformed closing tag: the opening tag has no partner, so all stays.
        RichCase{"MalformedClosingTagStaysLiteral",
                 "Кнопки с действием <b>play>/b> не существует",
                 {{"Кнопки с действием <b>play>/b> не существует", false}}},
        RichCase{"ClosingTagAloneStaysLiteral", "x</b>y", {{"x</b>y", false}}},
        RichCase{"ExtraClosingTagStaysLiteral", "<b>a</b></b>", {{"a", true}, {"</b>", false}}},
        RichCase{"OtherTagsStayLiteral", "<i>it</i> <color=red>r</color>", {{"<i>it</i> <color=red>r</color>", false}}},
        RichCase{"UnfinishedTagStaysLiteral", "<b", {{"<b", false}}}, RichCase{"EmptyBoldRunVanishes", "<b></b>", {}}),
    [](const ::testing::TestParamInfo<RichCase>& p) { return std::string(p.param.name); });

TEST(RichText, BaseBoldMakesEveryRunBold) {
  // The tags add nothing to a bold base, so both pieces have one weight and join into one run.
  EXPECT_EQ(ParseRichText("a<b>b</b>", true), (std::vector<TextRun>{{"ab", true}}));
}

class TextTest : public UiFixture {};

TEST_F(TextTest, LabelEmitsItsBoxInCanvasUnitsWithStyle) {
  SceneObject& o = AddRect("label", {540, 1820}, {400, 100});
  o.GetTransform().SetLocalScale({1, 1.5f, 1});
  auto& t = o.AddComponent<Text>();
  t.text = "Coins: <b>42</b>";
  t.fontSize = 30;
  t.alignment = TextAnchor::UpperLeft;
  t.wrap = false;
  t.color = Color::Hex(0x00ff00, 0.5f);
  o.AddComponent<CanvasGroup>().alpha = 0.5f;
  const DrawList l = Draw();
  ASSERT_EQ(l.texts.size(), 1u);
  ASSERT_EQ(l.items.size(), 1u);
  EXPECT_EQ(l.items[0].kind, DrawItem::Kind::Text);
  EXPECT_EQ(l.items[0].source, &o);
  const TextItem& item = l.texts[0];
  // The item's y runs down from the top: after scaling the box reaches 1820 + 75 = 1895, so its
  // top is 1920 - 1895 = 25. The y scale of 1.5 makes the height 150 and the font 45, and the two
  // alphas multiply to 0.25.
  EXPECT_EQ(item.rect, (Rect{340, 25, 400, 150}));
  EXPECT_FLOAT_EQ(item.fontSize, 45);
  EXPECT_EQ(item.anchor, TextAnchor::UpperLeft);
  EXPECT_FALSE(item.wrap);
  EXPECT_FLOAT_EQ(item.color.a, 0.25f);
  EXPECT_EQ(item.runs, (std::vector<TextRun>{{"Coins: ", false}, {"42", true}}));
}

TEST_F(TextTest, RichTextOffShowsTagsAsWritten) {
  auto& t = AddRect("label", {540, 960}, {400, 100}).AddComponent<Text>();
  t.text = "<b>x</b>";
  t.richText = false;
  t.bold = true;
  EXPECT_EQ(Draw().texts.at(0).runs, (std::vector<TextRun>{{"<b>x</b>", true}}));
}

}  // namespace
}  // namespace engine::test
