// What a person sees of the stand-ins' adverts, driven through the engine's own input: the
// full-screen adverts take the app's focus while they show and swallow the pointer and keys
// meant for the app below; their countdowns ask for frames only while they run; a steady
// banner repaints nothing and lets the host idle; the texts follow the system language. These
// use the secondary network, which needs no thread of its own.
#include <gtest/gtest.h>

#include <memory>

#include "AdsWorld.h"
#include "Recorder.h"
#include "platform/adsdk/StandInSecondary.h"
#include "platform/device/Focus.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/soft/RepaintPlanner.h"

namespace adsdk::test {
namespace {

// Plays adverts in a headless world and checks their effect on focus, input, frame requests,
// drawing and language. AdOverlayTest starts the secondary network, and its ShowNow takes a
// placement from load to screen; tests then advance time with Frames and inspect the overlay's
// controls. Small components placed in the app's world record what reaches the app meanwhile. Time
// is counted in frames of a sixtieth of a second, so 300 frames cover an interstitial's five
// seconds and 900 a rewarded advert's fifteen.
class FocusRecorder : public engine::Component {
 public:
  std::vector<bool> heard;

 protected:
  void OnFocusChanged(bool hasFocus) override { heard.push_back(hasFocus); }
};

// Notes each back key and T press it sees, as the app's screens read them.
class KeyReader : public engine::Component {
 public:
  // Both count frames in which the press was reported, since each bool adds 0 or 1.
  int backs = 0;
  int torches = 0;

 protected:
  void OnUpdate() override {
    const engine::Input& in = engine::Input::Of(GetWorld());
    backs += in.BackPressedThisFrame();
    torches += in.KeyPressedThisFrame(engine::Key::T);
  }
  // Keeps this reader from asking for frames itself.
  bool NeedsFrames() const override { return false; }
};

// Member order matters: listener is built from notes, and both sdk and notes need the base's
// world.
class AdOverlayTest : public AdsWorld {
 protected:
  SecondarySdk& sdk = Secondary(world);
  Notes notes{world};
  std::shared_ptr<SecondaryRecorder> listener = std::make_shared<SecondaryRecorder>(notes);

  AdOverlayTest() {
    sdk.Initialize("1234567", false, listener);
    // Half a second for the initialisation to finish before a test loads anything.
    Frames(30);
  }
  // Puts the placement's advert on screen.
  void ShowNow(const std::string& placement) {
    // Returns void because the ASSERT macros need it. A placement has to be loaded again before
    // each show, so every call does both.
    sdk.Load(placement, listener);
    Frames(30);
    ASSERT_TRUE(static_cast<StandInSecondary&>(sdk).IsReady(placement));
    sdk.Show(placement, listener);
    Frames(1);
    ASSERT_TRUE(Overlay().FullScreenShowing());
  }
  // The frame between down and up lets components see the press in their update; the one after the
  // release lets the next press count as new.
  void PressKey(engine::Key key) {
    engine::Input::Of(world).KeyDown(key);
    Frames(1);
    engine::Input::Of(world).KeyUp(key);
    Frames(1);
  }
  // Every text the overlay draws now.
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const engine::TextItem& t : Draw().texts)
      for (const engine::TextRun& r : t.runs) out.push_back(r.text);
    return out;
  }
};

TEST_F(AdOverlayTest, AFullScreenAdvertHoldsTheAppsFocusFromItsOpeningToItsClose) {
  // Created before the advert opens, so that it hears the focus go.
  auto& recorder = world.CreateObject("recorder").AddComponent<FocusRecorder>();
  ShowNow("Android_Interstitial");
  EXPECT_EQ(recorder.heard, std::vector<bool>{false});
  EXPECT_EQ(device::Focus::Of(world).Holders(),
            std::vector<std::string>{"the secondary network's 'Android_Interstitial'"});
  EXPECT_FALSE(world.HasFocus());
  // The window's own focus comes and goes meanwhile: the advert still holds the app's.
  device::Focus::Of(world).SetWindowFocus(false);
  device::Focus::Of(world).SetWindowFocus(true);
  EXPECT_FALSE(world.HasFocus());
  Frames(300);
  TapControl("Close");
  // Just two entries: the window's focus going and returning under the advert told the app
  // nothing.
  EXPECT_EQ(recorder.heard, (std::vector<bool>{false, true}));
  EXPECT_TRUE(device::Focus::Of(world).Holders().empty());
  Frames(1);
  EXPECT_EQ(notes.Texts().back(), "complete Android_Interstitial: completed") << "heard after the focus came back";
}

TEST_F(AdOverlayTest, AFullScreenAdvertSwallowsThePointerAndTheKeysMeantForTheApp) {
  // A button over the whole app canvas, under the overlay.
  engine::SceneObject& under = AddRect("under", {540, 960}, {1080, 1920});
  under.AddComponent<engine::Image>();
  int clicks = 0;
  engine::Connection click = under.AddComponent<engine::ButtonWidget>().OnClick().Connect([&] { ++clicks; });
  auto& keys = world.CreateObject("keys").AddComponent<KeyReader>();
  // Proves that the button does take a tap here, so that the unchanged count below means
  // something.
  Tap({540, 960});
  ASSERT_EQ(clicks, 1);

  ShowNow("Android_Interstitial");
  Tap({540, 960});
  // Near the corner, to show that the whole canvas is covered and not just the advert's middle.
  Tap({5, 5});
  PressKey(engine::Key::T);
  PressKey(engine::Key::Escape);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(keys.torches, 0);
  EXPECT_EQ(keys.backs, 0);
  EXPECT_TRUE(Overlay().FullScreenShowing()) << "the back key cannot close it before its close control shows";

  Frames(300);
  PressKey(engine::Key::Escape);
  EXPECT_FALSE(Overlay().FullScreenShowing()) << "once it shows, the back key closes it as the control would";
  EXPECT_EQ(keys.backs, 0) << "that back key was the advert's";
  // With the advert gone, the same key and tap reach the app: backs goes from 0 to 1 and clicks
  // from 1 to 2.
  PressKey(engine::Key::Escape);
  Tap({540, 960});
  EXPECT_EQ(keys.backs, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(AdOverlayTest, TheInterstitialsCountdownAsksForFramesOnlyUntilItsCloseShows) {
  ShowNow("Android_Interstitial");
  Frames(1);
  // Quiet only until the present moment means that another frame is wanted at once.
  EXPECT_EQ(world.QuietUntil(), world.GetClock().realtime);
  engine::Text* seconds = Control("Countdown/Seconds")->GetComponent<engine::Text>();
  EXPECT_EQ(seconds->text, "5");
  Frames(60);
  EXPECT_EQ(seconds->text, "4");
  // The frame that opened the advert does not count: 1 + 60 frames have run since, out of 300, so
  // the ring is about 0.203 full with 3.98 s left.
  EXPECT_NEAR(Control("Countdown/Ring")->GetComponent<engine::Image>()->fillAmount, 61.f / 300, 1e-3);
  Frames(240);
  EXPECT_TRUE(Control("Close")->ActiveSelf());
  EXPECT_FALSE(Control("Countdown")->ActiveSelf());
  Frames(10);  // the close control's tint settles
  EXPECT_EQ(world.QuietUntil(), std::numeric_limits<double>::infinity()) << "an idle advert lets the host sleep";
}

TEST_F(AdOverlayTest, TheCountdownRunsInRealTimeWhileTheGameIsPaused) {
  // Set before ShowNow, so the load has to finish under the pause as well.
  world.GetClock().timeScale = 0;
  ShowNow("Android_Rewarded");
  Frames(15 * 60 + 1);
  EXPECT_TRUE(Overlay().Player()->Earned());
}

TEST_F(AdOverlayTest, TheRewardedCountdownFillsItsBarAndFramesStopOnceTheRewardIsEarned) {
  ShowNow("Android_Rewarded");
  auto* bar = Control("Progress/Fill")->GetComponent<engine::RectTransform>();
  Frames(7 * 60 + 29);
  // After 449 of 900 frames the bar is about half of its 900 units. A frame adds one unit, so the
  // tolerance of 2 allows for two frames.
  EXPECT_NEAR(bar->sizeDelta.x, 900 * 0.5f, 2);
  EXPECT_EQ(Control("Close/Face/Label")->GetComponent<engine::Text>()->text, "Skip ✕");
  EXPECT_EQ(world.QuietUntil(), world.GetClock().realtime);
  Frames(8 * 60);
  EXPECT_TRUE(Overlay().Player()->Earned());
  EXPECT_EQ(Control("Close/Face/Label")->GetComponent<engine::Text>()->text, "Close ✕");
  EXPECT_TRUE(Control("Earned")->ActiveSelf());
  Frames(10);
  EXPECT_EQ(world.QuietUntil(), std::numeric_limits<double>::infinity());
}

TEST_F(AdOverlayTest, ASteadyBannerRepaintsNothingAndLetsTheHostIdle) {
  sdk.LoadBanner("Android_Banner", [this] { sdk.ShowBanner("Android_Banner"); }, {});
  Frames(32);
  ASSERT_TRUE(Overlay().BannerShown(Network::Secondary));
  const soft::Letterbox box = soft::Letterbox::Fit({1080, 1920}, {540, 960}, {540, 960});
  soft::RepaintPlanner planner;
  // The text's own rect stands for its drawn bounds; that is enough here, as only a change between
  // frames matters.
  const auto textBounds = [&](const engine::TextItem& t) {
    const engine::Vec2 a = box.ToPixels(t.rect.Min()), b = box.ToPixels(t.rect.Max());
    return std::optional<soft::PixelRect>(
        soft::PixelRect{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)});
  };
  // The first plan has no earlier frame to compare with, so it is full; it sets the baseline for
  // the loop.
  EXPECT_TRUE(planner.Next(Draw(), box, textBounds).full);
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    const auto& plan = planner.Next(Draw(), box, textBounds);
    EXPECT_FALSE(plan.full);
    EXPECT_TRUE(plan.rects.empty()) << "frame " << i;
  }
  EXPECT_EQ(world.QuietUntil(), std::numeric_limits<double>::infinity());
}

TEST_F(AdOverlayTest, TheTwoNetworksBannersLookClearlyDifferent) {
  Overlay().ShowBanner(Network::Primary, PlaceOf(AdPosition::Bottom));
  Overlay().ShowBanner(Network::Secondary, PlaceOf(BannerPosition::BottomCenter));
  const engine::SceneObject* primary = Overlay().Banner(Network::Primary);
  const engine::SceneObject* secondary = Overlay().Banner(Network::Secondary);
  EXPECT_EQ(primary->GetComponent<engine::Image>()->sprite->name, "sprites/ads/banner_primary");
  EXPECT_EQ(secondary->GetComponent<engine::Image>()->sprite->name, "sprites/ads/banner_secondary");
  EXPECT_EQ(engine::ScreenRects::OfRect(*primary)->w, 1080);
  EXPECT_EQ(engine::ScreenRects::OfRect(*secondary)->w, 960);
  EXPECT_NE(primary->Find("Title")->GetComponent<engine::Text>()->text,
            secondary->Find("Title")->GetComponent<engine::Text>()->text);
  EXPECT_EQ(BannerHeight(), 160);
  EXPECT_EQ(engine::ScreenRects::OfRect(*primary)->h, BannerHeight());
  EXPECT_EQ(engine::ScreenRects::OfRect(*secondary)->h, BannerHeight());
}

// In UTF-8 these values occur only as the first byte of a two-byte character, so testing each byte
// cannot hit the middle of another one. The cast matters where char is signed, as 0xD0 would then
// be negative and match nothing. Writing i + 1 < size keeps an empty string from wrapping below
// zero.
bool HasCyrillic(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xD0 || c == 0xD1) return true;  // U+0400..U+047F
  }
  return false;
}
// Looks at ASCII letters alone, so digits and signs such as "✕" are fine in either language.
bool HasLatin(const std::string& text) {
  for (char c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return false;
}

struct Lang {
  std::string code;
  bool russian;
};

// Adds WithParamInterface rather than TestWithParam, which would bring in a second testing::Test
// base.
class AdOverlayLanguage : public AdOverlayTest, public testing::WithParamInterface<Lang> {};

TEST_P(AdOverlayLanguage, EveryTextFollowsTheSystemLanguageAndNeverBoth) {
  Language(GetParam().code);
  Overlay().ShowBanner(Network::Primary, PlaceOf(AdPosition::Bottom));
  Overlay().ShowBanner(Network::Secondary, PlaceOf(BannerPosition::TopCenter));
  for (const char* placement : {"Android_Interstitial", "Android_Rewarded"}) {
    ShowNow(placement);
    // Long enough for either placement to be closable, so the Back below works for both and clears
    // the screen for the next one.
    Frames(15 * 60 + 1);
    for (const std::string& text : Texts()) {
      if (GetParam().russian) {
        EXPECT_FALSE(HasLatin(text)) << text;
      } else {
        EXPECT_FALSE(HasCyrillic(text)) << text;
      }
    }
    Overlay().Player()->Back();
    Frames(1);
  }
}

// The name keeps two letters of the code, as "ru_RU.UTF-8" has characters a test name may not
// hold; a new row needs a different pair. German stands for a language without texts of its own
// and must show no Cyrillic.
INSTANTIATE_TEST_SUITE_P(Table, AdOverlayLanguage,
                         testing::Values(Lang{"en", false}, Lang{"ru_RU.UTF-8", true}, Lang{"de", false}),
                         [](const testing::TestParamInfo<Lang>& p) { return p.param.code.substr(0, 2); });

TEST_F(AdOverlayTest, EachInterstitialShowcasesTheNextFinish) {
  std::vector<std::string> titles;
  for (int i = 0; i < 3; ++i) {
    ShowNow("Android_Interstitial");
    titles.push_back(Control("Title")->GetComponent<engine::Text>()->text);
    Frames(300);
    // Each advert must be closed before the next round's ShowNow.
    TapControl("Close");
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Brass", "Engraved steel", "Red enamel"}));
}

TEST_F(AdOverlayTest, AnAdvertTakenOffScreenByOthersGivesTheFocusBackAndIsHeardNoMore) {
  ShowNow("Android_Interstitial");
  Frames(1);  // its start is heard
  notes.Clear();
  // Destroys the advert's object directly, past its close control. As the start was heard and
  // cleared above, any note after this would come from the removed advert.
  Overlay().Player()->Owner().Destroy();
  Frames(1);
  EXPECT_TRUE(world.HasFocus());
  EXPECT_FALSE(Overlay().FullScreenBusy());
  Frames(10);
  EXPECT_TRUE(notes.All().empty());
  ShowNow("Android_Interstitial");  // and the next one shows as usual
}

}  // namespace
}  // namespace adsdk::test
