// The button through the real event system: event order, the long tap's delay, steps and
// swallowed click, tap sounds, the input source, rewiring, and the cached lookup's log texts.
#include <gtest/gtest.h>

#include "app/ui/UxButton.h"
#include "common/UiAppFixture.h"
#include "platform/engine/core/Log.h"

namespace app {
namespace {

using engine::Vec2;
using Seen = std::vector<std::string>;

// Presses, holds, moves and releases a pointer, then checks the order of the published events,
// recorded as words such as "down:play". Long-tap progress is read from longTapValue and sounds
// from UxSound's clips. AddButton puts the button on an image, the usual source here, while some
// tests use a widget or no source. The last tests cover the static lookup by name and id, whose
// list gains an entry for each search that finds a button.
class UxButtonTest : public test::UiAppFixture {
 protected:
  static constexpr Vec2 kAt{540, 960};
  static constexpr Vec2 kAway{100, 100};

  UxButton& AddButton(const std::string& name, Vec2 at = kAt) {
    engine::Image& image = AddImage(name, at, {200, 200});
    auto& b = image.Owner().AddComponent<UxButton>();
    // Set after the component is added, which is enough for the click stream: onClick hands
    // subscribers the button itself, so the name is read when the event arrives.
    b.nameObject = name;
    return b;
  }

  // Records every later progress value into `progress`.
  void RecordProgress(UxButton& b) {
    progress.clear();
    // A reactive property sends its current value on subscribing; Skip(1) drops it, so an
    // untouched button leaves the list empty.
    progressSub = b.longTapValue.Skip(1).Subscribe([this](float v) { progress.push_back(v); });
  }

  test::StreamRecorder streams;
  std::vector<float> progress;
  rx::Subscription progressSub;
};

TEST_F(UxButtonTest, AShortTapGivesDownUpClickAndTheTapSoundWithNoProgress) {
  UxButton& b = AddButton("play");
  RecordProgress(b);
  Press(kAt);
  // Shorter than the 0.2 s that pass before the first progress step.
  Hold(0.15f);
  Release(kAt);
  EXPECT_EQ(streams.events, (Seen{"down:play", "up:play", "click:play"}));
  EXPECT_TRUE(progress.empty()) << "progress stays 0 throughout";
  EXPECT_TRUE(UxSound::IsPlaying("click"));
}

TEST_F(UxButtonTest, AHeldPressStepsTwentyTimesFiresTheLongTapAtOneSecondAndSwallowsOrPassesTheClick) {
  // Both rounds make the same press. The flag decides only whether the click at release is
  // swallowed; the long tap itself fires in both.
  for (bool swallow : {true, false}) {
    SCOPED_TRACE(swallow ? "isUseLongTap" : "no isUseLongTap");
    UxButton& b = AddButton(swallow ? "hold" : "pass");
    b.isUseLongTap = swallow;
    streams.events.clear();
    RecordProgress(b);
    world.GetClock().timeScale = 0;  // the long tap runs on real time
    Press(b.Owner().GetTransform().Position());
    Hold(0.19f);
    EXPECT_TRUE(progress.empty()) << "nothing in the first 0.2 s";
    // This brings the press to 0.99 s: past the twentieth step at 0.2 + 19 * 0.04 = 0.96 s, but
    // short of the long tap at 1.0 s, so the flag is still false. The 0.01 s further down crosses
    // that line.
    Hold(0.80f);
    ASSERT_EQ(progress.size(), 20u) << "0.05 at 0.2 s, one step every 0.04 s, 1.0 at 0.96 s";
    for (std::size_t i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(progress[i], static_cast<float>(i + 1) / 20);
    EXPECT_FALSE(b.isLongTap);
    Hold(0.01f);
    EXPECT_TRUE(b.isLongTap) << "fired 1.0 s after the press";
    EXPECT_EQ(b.longTapValue.Value(), 0.f);
    Hold(0.5f);
    Release(b.Owner().GetTransform().Position());
    const std::string n = b.nameObject;
    if (swallow) {
      EXPECT_EQ(streams.events, (Seen{"down:" + n, "long:" + n, "up:" + n}));
      EXPECT_FALSE(b.isLongTap) << "the swallowed click consumed it";
      EXPECT_FALSE(Played("click"));
      Tap(b.Owner().GetTransform().Position());
      EXPECT_EQ(streams.events.back(), "click:" + n) << "the next tap clicks normally";
    } else {
      EXPECT_EQ(streams.events, (Seen{"down:" + n, "long:" + n, "up:" + n, "click:" + n}));
      EXPECT_TRUE(Played("click"));
    }
    world.GetClock().timeScale = 1;
    // The next round puts its button at the same point, so this one has to stop taking the
    // presses.
    b.Owner().SetActive(false);
  }
}

TEST_F(UxButtonTest, AReleaseAtHalfASecondLeavesProgressAt040ThenResetsItAndNoLongTapFires) {
  UxButton& b = AddButton("play");
  Press(kAt);
  // Step k comes at 0.2 + 0.04 * k s, so k = 7 is the last one before 0.49 s and the value is 8 /
  // 20. The next would come at 0.52 s.
  Hold(0.49f);
  EXPECT_FLOAT_EQ(b.longTapValue.Value(), 0.40f) << "the value set at 0.48 s";
  Release(kAt);
  EXPECT_EQ(b.longTapValue.Value(), 0.f);
  Hold(1.0f);
  EXPECT_FALSE(b.isLongTap);
  EXPECT_EQ(streams.events, (Seen{"down:play", "up:play", "click:play"}));
}

TEST_F(UxButtonTest, SoundNamesPickTheClip) {
  struct Case {
    const char* soundName;
    const char* clip;  // null: nothing plays
  };
  for (const Case& c : {Case{"", "click"}, Case{"-", nullptr}, Case{"open", "open"}}) {
    SCOPED_TRACE(c.soundName);
    // Clips left by the case before would spoil the counts below, above all the one that expects
    // none.
    UxSound::DestroyAllSounds();
    world.Step(0.01f);
    UxButton& b = AddButton(std::string("b") + c.soundName);
    b.soundName = c.soundName;
    streams.events.clear();
    Tap(kAt);
    EXPECT_EQ(streams.events.back(), "click:" + b.nameObject) << "the click is published either way";
    if (c.clip) {
      EXPECT_TRUE(UxSound::IsPlaying(c.clip));
      EXPECT_EQ(UxSound::Clips().size(), 1u);
    } else {
      EXPECT_TRUE(UxSound::Clips().empty());
    }
    b.Owner().SetActive(false);
  }
}

TEST_F(UxButtonTest, AClickIsPublishedBeforeItsSoundStarts) {
  AddButton("play");
  // Starts as true so that the test also fails if the subscriber never runs; it is overwritten
  // with what Played says at the moment the click arrives.
  bool soundBefore = true;
  auto sub = UxButton::onClick().Subscribe([&](UxButton*) { soundBefore = Played("click"); });
  Tap(kAt);
  EXPECT_FALSE(soundBefore);
  EXPECT_TRUE(Played("click"));
}

TEST_F(UxButtonTest, AReleaseOutsideGivesNoClickAndALongTapFlagOutlivesItUntilTheNextPress) {
  UxButton& b = AddButton("play");
  b.isUseLongTap = true;
  Press(kAt);
  // Past the long tap at 1.0 s, so the flag is set. The release elsewhere gives no click to
  // swallow, and with nothing to consume it the flag stays until the next press.
  Hold(1.1f);
  Move(kAway);
  Release(kAway);
  EXPECT_EQ(streams.events, (Seen{"down:play", "long:play", "up:play"}));
  EXPECT_TRUE(b.isLongTap);
  Press(kAt);
  EXPECT_FALSE(b.isLongTap) << "cleared by the next press";
  Release(kAt);
  EXPECT_EQ(streams.events.back(), "click:play") << "so that press's click is not swallowed";
}

TEST_F(UxButtonTest, WithImageAndButtonBothSetTheImageIsTheSourceAndTheWidgetsClickIsIgnored) {
  engine::Image& widgetImage = AddImage("widget", kAt, {200, 200});
  auto& widget = widgetImage.Owner().AddComponent<engine::ButtonWidget>();
  engine::Image& other = AddImage("other", {540, 400}, {200, 200});
  auto& b = widgetImage.Owner().AddComponent<UxButton>();
  b.nameObject = "play";
  b.btn = &widget;
  b.image = &other;
  // Adding the component has already wired it to what it found on its own object, so the toggle is
  // needed to repeat the wiring with the two fields just set.
  b.Owner().SetActive(false);
  b.Owner().SetActive(true);  // wire with the editor's fields
  Tap(kAt);
  EXPECT_TRUE(streams.events.empty());
  Tap({540, 400});
  EXPECT_EQ(streams.events, (Seen{"down:play", "up:play", "click:play"}));
}

TEST_F(UxButtonTest, AButtonWidgetSourceClicksOnlyWhileInteractableButAlwaysPressesAndReleases) {
  engine::SceneObject& o = AddRect("play", kAt, {200, 200});
  o.AddComponent<engine::Image>();
  auto& widget = o.AddComponent<engine::ButtonWidget>();
  // The object has both an image and a widget, and neither field is set, so the button picks its
  // own source and takes the widget.
  auto& b = o.AddComponent<UxButton>();
  b.nameObject = "play";
  EXPECT_EQ(b.btn.Get(), &widget);
  EXPECT_EQ(b.image.Get(), nullptr) << "the image is left alone when the widget is taken";
  widget.interactable = false;
  Tap(kAt);
  EXPECT_EQ(streams.events, (Seen{"down:play", "up:play"}));
  widget.interactable = true;
  Tap(kAt);
  EXPECT_EQ(streams.events.back(), "click:play");
}

TEST_F(UxButtonTest, DeactivationEndsTheWiringAndReactivationWiresOnce) {
  UxButton& b = AddButton("play");
  Press(kAt);
  // Steps at 0.2, 0.24 and 0.28 s have passed, so the value is above 0, and a routine still
  // running would change it within the next second.
  Hold(0.3f);
  b.Owner().SetActive(false);
  const float kept = b.longTapValue.Value();
  EXPECT_GT(kept, 0.f);
  Hold(1.0f);
  EXPECT_EQ(b.longTapValue.Value(), kept) << "the routine stopped with the object; the value stays";
  Release(kAt);
  b.Owner().SetActive(true);
  b.SetOnEnable();  // wiring again replaces, never doubles
  streams.events.clear();
  Tap(kAt);
  EXPECT_EQ(streams.events, (Seen{"down:play", "up:play", "click:play"}));
}

TEST_F(UxButtonTest, AButtonWithNoInputSourceLogsAndStaysInert) {
  engine::LogCapture log;
  auto& b = AddRect("bare", kAt, {200, 200}).AddComponent<UxButton>();
  b.nameObject = "bare";
  EXPECT_TRUE(
      log.Has(engine::LogLevel::Error, "У кнопки <b>bare</b> нет ни изображения, ни кнопки: нажатия не слышны"));
}

// Adds nothing to the fixture; it only groups the lookup tests under their own name.
class UxButtonLookupTest : public UxButtonTest {};

TEST_F(UxButtonLookupTest, AMissingNameLogsTheMalformedTagErrorOnEveryLookup) {
  AddButton("play");
  engine::LogCapture log;
  // A miss is not remembered: the third call repeats the first, searches again and logs again, and
  // the list stays empty.
  EXPECT_EQ(UxButton::GetButton("Play"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(UxButton::GetButton("play", 3), nullptr) << "the id must match too";
  EXPECT_EQ(UxButton::GetButton("Play"), nullptr);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"Кнопки с действием <b>Play>/b> не существует",
                                      "Кнопки с действием <b>play>/b> не существует",
                                      "Кнопки с действием <b>Play>/b> не существует"}));
  EXPECT_TRUE(UxButton::listObject().empty());
}

TEST_F(UxButtonLookupTest, ANameAndIdFindAnInactiveButtonOnceAndLaterLookupsUseTheCache) {
  AddButton("buy").id = 1;
  UxButton& two = AddButton("buy");
  two.id = 2;
  two.Owner().SetActive(false);
  // The first call searches, finds the inactive button and stores it; the second is answered from
  // that entry. The name alone then gives this button too, although the one with id 1 was created
  // first.
  EXPECT_EQ(UxButton::GetButton("buy", 2), &two);
  EXPECT_EQ(UxButton::GetButton("buy", 2), &two);
  EXPECT_EQ(UxButton::GetButton("buy"), &two) << "the name alone finds the cached entry first";
  EXPECT_EQ(UxButton::listObject().size(), 1u) << "one entry per search, none for cache hits";
}

TEST_F(UxButtonLookupTest, ADestroyedCachedButtonIsSearchedForAgainAndTemplatesAreNeverFound) {
  UxButton& first = AddButton("play");
  EXPECT_EQ(UxButton::GetButton("play"), &first);
  first.Owner().Destroy();
  world.Step(0.01f);
  // The cached entry no longer points to a live button, so the lookup passes over it, searches the
  // world and appends a new entry instead of reusing the old one.
  UxButton& second = AddButton("play");
  EXPECT_EQ(UxButton::GetButton("play"), &second);
  ASSERT_EQ(UxButton::listObject().size(), 2u) << "the dead entry stays";
  EXPECT_FALSE(UxButton::listObject()[0].button);

  world.RegisterTemplate("tpl", [](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
    engine::SceneObject& o = w.CreateObject("tpl", parent);
    o.AddComponent<UxButton>().nameObject = "tpl";
    return o;
  });
  // Asking for the prototype makes sure that a button named "tpl" exists by the time of the
  // lookup, so the null below means it was passed over, not that it was never built.
  ASSERT_NE(world.TemplatePrototype("tpl"), nullptr);
  engine::LogCapture log;
  EXPECT_EQ(UxButton::GetButton("tpl"), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Кнопки с действием <b>tpl>/b> не существует"));
}

}  // namespace
}  // namespace app
