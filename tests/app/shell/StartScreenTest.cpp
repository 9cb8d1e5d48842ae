// The navigation hub over three screen groups on a 1080-wide canvas, with the loading panel,
// a lighter controller with a real lid and flame, the ads popup and recording link and sleep
// devices. Buttons are heard through their streams, the gesture and the back key through the
// real event system and input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ads/UxAdsPopup.h"
#include "app/core/MsgBase.h"
#include "app/core/UxShareData.h"
#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/GameMode.h"
#include "app/lighter/RoundSpin.h"
#include "app/lighter/UxDrager.h"
#include "app/progress/UxPreferences.h"
#include "app/shell/LoadScreen.h"
#include "app/shell/StartScreen.h"
#include "app/ui/UxButtonLock.h"
#include "app/ui/UxUIAnimator.h"
#include "common/AdsUiFixture.h"
#include "platform/device/Devices.h"
#include "platform/device/Quit.h"
#include "platform/device/ScreenSleep.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/rx/MessageBroker.h"

namespace app {
namespace {

constexpr float kStartScreenWidth = 1080;  // the reference canvas's width
// The cheat image is placed at this point and the tests press the same point, so both must keep
// using the one constant.
constexpr engine::Vec2 kStartScreenCheatAt{100, 100};

// With the defaults the splash is faked, so a test that calls Build() with no arguments starts
// directly on the start group with the loading panel hidden.
struct StartScreenBuild {
  bool fakeLoading = true;
  bool testMode = false;
  bool cheat = false;       // a "cheatBtn" image exists
  bool cheatActive = true;  // ... and is active at set-up
};

// Nothing exists until a test calls Build(), because every raw pointer here is null before it. The
// objects belong to the world, so a pointer goes stale once its object is destroyed, as some tests
// do with the hub.
class StartScreenTest : public test::AdsUiFixture {
 protected:
  // The fixture keeps its own reference to both recorders while Build() hands them to the devices,
  // so a test can read the recorded calls afterwards.
  std::shared_ptr<device::RecordingUrlOpener> urls = std::make_shared<device::RecordingUrlOpener>();
  std::shared_ptr<device::RecordingScreenSleep> sleep = std::make_shared<device::RecordingScreenSleep>();
  engine::SceneObject* main = nullptr;
  engine::CanvasGroup* groups[3] = {};
  LoadScreen* load = nullptr;
  GameMode* mode = nullptr;
  CoverLighter* lid = nullptr;
  Flame* flame = nullptr;
  StartScreen* hub = nullptr;
  int rateUs = 0;
  rx::Subscription rateUsSub;

  // The main scene's pieces as a scene builds them, the start group showing.
  void Build(StartScreenBuild b = {}) {
    // The recorders go in before the hub is created. Start-up already makes one screen-sleep call,
    // and it would be missing from the list if the devices were replaced later.
    device::Devices& devices = device::Devices::Of(world);
    devices.urls = urls;
    devices.screenSleep = sleep;
    TestMode(b.testMode);
    {
      // Fields are filled in after their component has been added, so all the wiring is kept in
      // this block and the first step is taken only after it.
      engine::World::BuildScope scope(world);
      main = &world.CreateObject("main", canvas);
      main->AddComponent<engine::RectTransform>().Stretch();  // as a scene fills its canvas
      const char* names[] = {"start", "chooser", "lighter"};
      for (int i = 0; i < 3; ++i) {
        engine::SceneObject& g = world.CreateObject(names[i], main);
        groups[i] = &g.AddComponent<engine::CanvasGroup>();
        g.SetActive(i == 0);
      }
      engine::SceneObject& loading = world.CreateObject("loading");
      // The panel starts hidden, so finding it active after Build() means that start-up itself
      // showed it.
      loading.SetActive(false);
      load = &loading.AddComponent<LoadScreen>();

      // The rig hangs under the lighter group, so it is shown and hidden together with that
      // screen.
      engine::SceneObject& lighter = world.CreateObject("lighterRig", &groups[2]->Owner());
      lid = &lighter.AddComponent<CoverLighter>();
      lid->drager = &AddImage("lidArea", {500, 1200}, {300, 300}, &lighter).Owner().AddComponent<UxDrager>();
      lid->coverTrans = &world.CreateObject("cover", &lighter);
      lid->hookTrans = &world.CreateObject("hook", &lighter);
      lid->coverRangeAngle = {0, -120};
      flame = &world.CreateObject("flame", &lighter).AddComponent<Flame>();
      auto& wheel = world.CreateObject("wheel", &lighter).AddComponent<RoundSpin>();
      wheel.drager = &AddImage("wheelArea", {540, 900}, {200, 200}, &lighter).Owner().AddComponent<UxDrager>();
      mode = &world.CreateObject("gameMode").AddComponent<GameMode>();
      mode->flame = flame;
      mode->coverLighter = lid;
      mode->roundSpin = &wheel;
      // The hub is looked up when the callback runs, not captured, because it is only created
      // further down and the member is still null here.
      mode->back = [] { StartScreen::Inst()->Back(); };

      // The template calls its object "infoPanel", while the info test looks for children of main
      // named "Info". The rename happens when the hub adds a panel.
      world.RegisterTemplate("info", [](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
        engine::SceneObject& o = w.CreateObject("infoPanel", parent);
        o.AddComponent<engine::RectTransform>();
        return o;
      });
      // This image has to exist before the hub, which decides during set-up whether the gesture is
      // available. Activating the image later does not bring it back.
      if (b.cheat) AddImage("cheatBtn", kStartScreenCheatAt, {150, 150}).Owner().SetActive(b.cheatActive);

      hub = &world.CreateObject("startScreen").AddComponent<StartScreen>();
      // The order is a contract with the tests: 0 is the start, 1 the chooser and 2 the lighter.
      // The direction of a slide and the number in the missing-group error follow from it.
      hub->screenCanvasGroup = {groups[0], groups[1], groups[2]};
      hub->mainCanvasRect = main->GetComponent<engine::RectTransform>();
      hub->infoTemplate = world.TemplatePrototype("info");
      hub->isFakeLoading = b.fakeLoading;
    }
    // Other messages can share the MsgBase type, so the id is filtered before counting. Tests then
    // compare rateUs with an exact number to catch a request sent twice.
    rateUsSub = world.Service<rx::MessageBroker>()
                    .Receive<MsgBase>()
                    .Where([](const MsgBase& m) { return m.Id() == UxShareData::MSG_SHOW_RATE_US; })
                    .Subscribe([this](const MsgBase&) { ++rateUs; });
    world.Step(0.016f);
  }

  engine::CanvasGroup& G(int i) { return *groups[i]; }
  // Only group `index` showing, every group at rest.
  void ShowOnly(int index) {
    // This writes the groups directly, bypassing the hub, and stops no move in progress. Let an
    // earlier transition finish first, or it will keep changing the values set here.
    for (int i = 0; i < 3; ++i) {
      G(i).Owner().SetActive(i == index);
      G(i).GetTransform().SetLocalPosition({0, 0, 0});
      G(i).alpha = 1;
      G(i).interactable = true;
    }
  }
  float X(int i) { return G(i).GetTransform().LocalPosition().x; }
  // Reads the group's own flag, whatever the state of its parents.
  bool Active(int i) { return G(i).Owner().ActiveSelf(); }

  void Click(const std::string& name) {
    // Each call makes a new button and leaves it in the world. Handlers match on nameObject, not
    // on the scene object's name, and they run inside OnNext, so tests can check results directly
    // after the call.
    engine::SceneObject& o = world.CreateObject("button_" + name);
    o.SetActive(false);  // heard through the stream only
    auto& b = o.AddComponent<UxButton>();
    b.nameObject = name;
    UxButton::onClick().OnNext(&b);
  }
  void BackKey() {
    // Press and release take a frame each, so every call is a complete key press and the next call
    // counts as a new one.
    Frame([&] { engine::Input::Of(world).KeyDown(engine::Key::Escape); });
    Frame([&] { engine::Input::Of(world).KeyUp(engine::Key::Escape); });
  }
  void LightUp() {
    // Both values start away from their closed state, otherwise the later checks for a closed lid
    // and a dead flame would pass without anything having closed them.
    lid->openCover.SetValue(1);
    flame->isOn.SetValue(true);
  }
};

// ---- transitions

struct StartScreenRange {
  float lo, hi;  // equal: exactly that value
};
// One row describes a ChangeScreen call and what it must look like at three moments: right after
// the call, in mid-flight and at the end. show and hide are indexes into groups.
struct StartScreenTransition {
  const char* name;
  int show, hide, mode;
  float showFrom;                         // show's x right after the call
  StartScreenRange showX, hideX;          // mid-flight
  StartScreenRange showAlpha, hideAlpha;  // mid-flight
  float hideAlphaEnd;
};

// W is the canvas width, the slide distance.
constexpr float kStartW = kStartScreenWidth;
// Mode 1 cross-fades in place, mode 2 slides both groups and mode 3 moves only one. Going to a
// higher index, the new group enters from x = 1080. Going to a lower one, mode 2 brings it in from
// -1080, while mode 3 keeps it at 0 and slides the old group off to the right. Ranges such as 1 to
// 1079 leave out both end positions, so a group that has not moved, or has already arrived, fails.
const StartScreenTransition kStartScreenTransitions[] = {
    {"FadeLighterToChooser", 1, 2, 1, 0, {0, 0}, {0, 0}, {0.01f, 0.99f}, {0.01f, 0.99f}, 0},
    {"PushStartToChooserFromTheRight", 1, 0, 2, kStartW, {1, kStartW - 1}, {-kStartW + 1, -1}, {1, 1}, {1, 1}, 1},
    {"PushChooserToStartFromTheLeft", 0, 1, 2, -kStartW, {-kStartW + 1, -1}, {1, kStartW - 1}, {1, 1}, {1, 1}, 1},
    {"CoverLighterSlidesInOverTheChooser", 2, 1, 3, kStartW, {1, kStartW - 1}, {0, 0}, {1, 1}, {1, 1}, 1},
    {"CoverChooserSlidesOutOverTheStart", 0, 1, 3, 0, {0, 0}, {1, kStartW - 1}, {1, 1}, {1, 1}, 1},
};

void StartScreenExpectIn(float v, StartScreenRange r, const char* what) {
  // Equal bounds ask for one value, compared with float tolerance. Otherwise both bounds are
  // included.
  if (r.lo == r.hi)
    EXPECT_FLOAT_EQ(v, r.lo) << what;
  else
    EXPECT_TRUE(v >= r.lo && v <= r.hi) << what << " " << v;
}

TEST_F(StartScreenTest, EachTransitionMovesFadesAndUnlocksBothGroupsAtItsEnd) {
  Build();
  for (const StartScreenTransition& c : kStartScreenTransitions) {
    SCOPED_TRACE(c.name);
    ShowOnly(c.hide);
    // 0.2 is neither of the expected results, so the check after the call proves that the alpha
    // was really set: to 0 for the fade, to 1 for the other modes.
    G(c.show).alpha = 0.2f;  // the common start shows it fully, unless it fades in
    hub->ChangeScreen(&G(c.show), &G(c.hide), c.mode);
    EXPECT_TRUE(Active(c.show));
    EXPECT_FLOAT_EQ(X(c.show), c.showFrom);
    EXPECT_FLOAT_EQ(G(c.show).alpha, c.mode == 1 ? 0.f : 1.f);

    // The move must still be running after 0.15 s and be over after 0.35 s in total. A change of
    // its duration beyond those limits needs new times here.
    world.RunFor(0.15f, 0.01f);
    StartScreenExpectIn(X(c.show), c.showX, "show x");
    StartScreenExpectIn(X(c.hide), c.hideX, "hide x");
    StartScreenExpectIn(G(c.show).alpha, c.showAlpha, "show alpha");
    StartScreenExpectIn(G(c.hide).alpha, c.hideAlpha, "hide alpha");
    EXPECT_TRUE(Active(c.show) && Active(c.hide));
    EXPECT_FALSE(G(c.show).interactable || G(c.hide).interactable) << "locked mid-flight";

    world.RunFor(0.2f, 0.01f);
    EXPECT_TRUE(Active(c.show));
    EXPECT_FALSE(Active(c.hide));
    EXPECT_FLOAT_EQ(X(c.show), 0);
    EXPECT_FLOAT_EQ(X(c.hide), 0) << "a hidden group is put back in place";
    EXPECT_FLOAT_EQ(G(c.show).alpha, 1);
    // The fade leaves the hidden group at alpha 0, so whichever transition shows it next has to
    // restore the alpha itself.
    EXPECT_FLOAT_EQ(G(c.hide).alpha, c.hideAlphaEnd);
    EXPECT_TRUE(G(c.show).interactable && G(c.hide).interactable);
  }
}

TEST_F(StartScreenTest, ACutSwapsTheGroupsAtOnceAndAnUnknownModeFallsBackToIt) {
  Build();
  // 0 is the cut and 7 matches no mode. No time passes before the checks, so falling back to a
  // timed move would fail, because both groups would still be active.
  for (int m : {0, 7}) {
    SCOPED_TRACE(m);
    ShowOnly(0);
    hub->ChangeScreen(&G(1), &G(0), m);
    EXPECT_TRUE(Active(1));
    EXPECT_FALSE(Active(0));
    EXPECT_TRUE(G(0).interactable && G(1).interactable);
    EXPECT_FLOAT_EQ(X(1), 0);
  }
}

TEST_F(StartScreenTest, TheAfterStepDiesWithTheStartScreenButTheMoveEnds) {
  Build();
  hub->ChangeScreen(&G(1), &G(0), 2);
  // The finishing step, which hides the old group, returns it to x = 0 and unlocks both, belongs
  // to the hub and is dropped with it. The slide itself does not, so the start group ends at -1080
  // and stays active and locked.
  world.Destroy(hub->Owner());
  world.RunFor(0.5f, 0.01f);
  EXPECT_TRUE(Active(0)) << "never deactivated";
  EXPECT_FALSE(G(0).interactable || G(1).interactable);
  EXPECT_FLOAT_EQ(X(1), 0);
  EXPECT_FLOAT_EQ(X(0), -kStartW);
}

TEST_F(StartScreenTest, EveryMoveAsksForAnInterstitialFirst) {
  // The advert must be loaded before the click to be shown. The chooser is active straight after
  // the click, although nothing in the test closes the advert, so the move does not wait for it.
  AddController();
  primary->Interstitial()->FinishLoad();
  Build();
  Click("play");
  EXPECT_EQ(primary->Interstitial()->Shows(), 1);
  EXPECT_TRUE(Active(1));
}

TEST_F(StartScreenTest, TheShownScreensAnimatorsRestartAndReachStateOneEvenIfTheHubIsGone) {
  Build();
  // Animators are chosen by nameAnimator, and the one for the chooser is "choose", although its
  // group object is called "chooser".
  for (const char* name : {"start", "choose"}) {
    engine::SceneObject& o = world.CreateObject(std::string("anim_") + name, main);
    o.AddComponent<engine::RectTransform>();
    auto& anim = o.AddComponent<UxUIAnimator>();
    anim.nameAnimator = name;
    const UxUIAnimator::State pose{
        0.1f, {0, 0}, UxUIAnimator::KEEP_SCALE, UxUIAnimator::KEEP_COLOR, tween::Ease::Linear, true, {}};
    // Two identical poses are enough, since the test follows only the state index: 0 right after
    // the restart, then 1.
    anim.stateList = {pose, pose};
  }
  auto* start = UxLab::FindChildObj(main->GetTransform(), "anim_start")->GetComponent<UxUIAnimator>();
  auto* choose = UxLab::FindChildObj(main->GetTransform(), "anim_choose")->GetComponent<UxUIAnimator>();
  world.Step(0.016f);

  hub->ChangeScreen(&G(1), &G(0), 2);
  EXPECT_EQ(choose->state.Value(), 0);
  // The hub goes before the second state is due, so reaching state 1 must not depend on it being
  // alive.
  world.Destroy(hub->Owner());
  world.RunFor(0.35f, 0.01f);
  EXPECT_EQ(choose->state.Value(), 1);
  EXPECT_EQ(start->state.Value(), 0) << "only the shown screen's";
}

TEST_F(StartScreenTest, AMissingGroupIsLoggedAndMovesNothing) {
  Build();
  engine::LogCapture log;
  hub->ChangeScreen(nullptr, &G(0), 2);
  // Only index 0 is left, so "play" asks for group 1 and finds none. This gives the second error,
  // separate from the one for the null group passed above.
  hub->screenCanvasGroup.resize(1);
  Click("play");
  world.RunFor(0.5f, 0.01f);
  EXPECT_TRUE(Active(0) && G(0).interactable);
  EXPECT_FALSE(Active(1));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Нет группы экрана для перехода у <b>startScreen</b>"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Группы экрана <b>1</b> нет у <b>startScreen</b>"));
}

// ---- buttons and the back key

TEST_F(StartScreenTest, TheButtonTableDrivesTheTransitionsAndTheLockButtonChoosesFirst) {
  Build();
  Click("play");
  world.RunFor(0.35f, 0.01f);
  EXPECT_TRUE(Active(1) && !Active(0));

  engine::SceneObject& o = world.CreateObject("lock");
  o.SetActive(false);
  auto& lock = o.AddComponent<UxButtonLock>();
  lock.nameObject = "choose";
  lock.id = 3;
  // The item's id is stored in setting->choose during the click itself, before the lighter has
  // finished sliding in, so the lighter screen can rely on it.
  UxButtonLock::onClickLockButton().OnNext(&lock);
  EXPECT_EQ(setting->choose, 3);
  world.RunFor(0.35f, 0.01f);
  EXPECT_TRUE(Active(2) && !Active(1));

  ShowOnly(1);
  Click("back_choose");
  // Going back uncovers the start screen, which waits at x = 0 while the chooser slides off. With
  // a push it would be at -1080 at this moment.
  EXPECT_FLOAT_EQ(X(0), 0) << "the start screen is put in place";
  world.RunFor(0.35f, 0.01f);
  EXPECT_TRUE(Active(0) && !Active(1));

  ShowOnly(1);
  // A plain button with this name does move on through onClick. A lock button with the same name
  // does not, as the next test shows.
  Click("choose");
  Click("Choose");  // names are case-sensitive
  world.RunFor(0.35f, 0.01f);
  EXPECT_TRUE(Active(2) && !Active(1));
  EXPECT_EQ(rateUs, 0);
}

TEST_F(StartScreenTest, ALockButtonsPlainClickNeverMovesOnOnlyItsOpenClickDoes) {
  Build();
  ShowOnly(1);
  engine::SceneObject& o = world.CreateObject("lock");
  o.SetActive(false);
  auto& lock = o.AddComponent<UxButtonLock>();
  lock.nameObject = "choose";
  lock.id = 2;
  // The lock button travels through the plain stream under the name "choose", so the name alone
  // cannot decide whether to move on.
  UxButton::onClick().OnNext(&lock);  // what every tap publishes, locked item or not
  world.RunFor(0.35f, 0.01f);
  EXPECT_TRUE(Active(1) && !Active(2)) << "a locked item is offered, not taken to the lighter";
  UxButtonLock::onClickLockButton().OnNext(&lock);  // the item is open
  world.RunFor(0.35f, 0.01f);
  EXPECT_TRUE(Active(2) && !Active(1));
}

TEST_F(StartScreenTest, BackPlayIsAnsweredByBothHandlersAndEndsOnAUsableChooser) {
  Build();
  ShowOnly(2);
  LightUp();
  Click("back_play");
  EXPECT_FALSE(flame->isOn.Value());
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 0);
  EXPECT_EQ(rateUs, 1);
  // Two handlers answer the same click, so the end state is checked in full: the chooser opaque,
  // in place and unlocked, and still a single rate-us request.
  world.RunFor(0.4f, 0.01f);
  EXPECT_TRUE(Active(1) && G(1).interactable);
  EXPECT_FLOAT_EQ(G(1).alpha, 1);
  EXPECT_FLOAT_EQ(X(1), 0);
  EXPECT_FALSE(Active(2));
  EXPECT_EQ(rateUs, 1);
}

TEST_F(StartScreenTest, TheBackKeyQuitsOnTheStartScreen) {
  Build();
  BackKey();
  EXPECT_TRUE(device::Quit::Of(world).Requested());
}

TEST_F(StartScreenTest, TheBackKeyOnTheLighterClosesItCrossFadesAndAsksForRateUsOnce) {
  Build();
  ShowOnly(2);
  LightUp();
  BackKey();
  EXPECT_TRUE(Played("click"));
  EXPECT_FALSE(flame->isOn.Value());
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 0);
  EXPECT_EQ(rateUs, 1);
  EXPECT_TRUE(Active(1) && Active(2)) << "cross-fading";

  // The lock is what stops a fast second press from skipping a screen: it neither sends another
  // rate-us request nor opens the start screen.
  BackKey();  // the chooser is locked until the fade ends
  EXPECT_EQ(rateUs, 1);
  EXPECT_FALSE(Active(0));
  world.RunFor(0.35f, 0.01f);
  EXPECT_TRUE(Active(1) && G(1).interactable && !Active(2));
  EXPECT_FALSE(Active(0));

  BackKey();  // now the chooser goes back to the start
  world.RunFor(0.35f, 0.01f);
  EXPECT_TRUE(Active(0) && !Active(1));
  // Of three presses two were accepted, lighter to chooser and chooser to start. Only a press made
  // on the start screen itself quits.
  EXPECT_FALSE(device::Quit::Of(world).Requested());
}

TEST_F(StartScreenTest, TheBackKeyBelongsToAnOpenAdPopup) {
  Build();
  // The start screen is showing, where the back key would normally quit. A quit request would
  // therefore reveal that the hub had handled the key as well as the popup.
  Ads::UxAdsPopup::Init(3, 0, 0, 0);
  BackKey();
  EXPECT_FALSE(Ads::UxAdsPopup::isOpen()) << "the popup took it";
  EXPECT_FALSE(device::Quit::Of(world).Requested());
}

// ---- the god-mode gesture

TEST_F(StartScreenTest, HoldingCheatBtnFiveSecondsTurnsGodModeOnWithOneTap) {
  Build({.cheat = true});
  Press(kStartScreenCheatAt);
  // 4.9 s stays below the five-second limit and another 0.12 s brings the hold to 5.02 s, just
  // past it. The finger is still down when the mode turns on, so no release is needed.
  Hold(4.9f);
  EXPECT_FALSE(setting->isGodMode);
  EXPECT_FALSE(Played("click"));
  Hold(0.12f);
  EXPECT_TRUE(setting->isGodMode);
  EXPECT_TRUE(Played("click"));
  Release(kStartScreenCheatAt);
}

TEST_F(StartScreenTest, AnEarlyReleaseLeavesGodModeOffAndDisarmsTheGesture) {
  Build({.cheat = true});
  Press(kStartScreenCheatAt);
  Hold(4.85f);
  Release(kStartScreenCheatAt);
  // A timer that survived the release would reach 5.85 s here and turn the mode on.
  Hold(1);
  EXPECT_FALSE(setting->isGodMode);
  Press(kStartScreenCheatAt);
  // Six seconds would be long enough on a fresh gesture, so this shows that one early release ends
  // it for good, not just for that press.
  Hold(6);
  EXPECT_FALSE(setting->isGodMode) << "disarmed after the first release";
  EXPECT_FALSE(Played("click"));
}

TEST_F(StartScreenTest, ACheatBtnInactiveAtSetUpHasNoGesture) {
  Build({.cheat = true, .cheatActive = false});
  // The image can now be pressed, but the hub has already finished its set-up without it.
  UxLab::FindChildObj(canvas->GetTransform(), "cheatBtn")->SetActive(true);
  Press(kStartScreenCheatAt);
  Hold(6);
  EXPECT_FALSE(setting->isGodMode);
}

// ---- start-up

struct StartScreenSplashCase {
  const char* name;
  bool fakeLoading, testMode;
  bool shown;
  float time;
};

class StartScreenSplash : public StartScreenTest, public ::testing::WithParamInterface<StartScreenSplashCase> {};

TEST_P(StartScreenSplash, ShowsTheSplashForItsTimeUnlessFaked) {
  const StartScreenSplashCase& c = GetParam();
  // Start from a slowed clock, so that the check after Build() proves start-up sets the scale back
  // to 1.
  world.GetClock().timeScale = 0.5f;
  Build({.fakeLoading = c.fakeLoading, .testMode = c.testMode});
  EXPECT_EQ(world.GetClock().timeScale, 1.f);
  EXPECT_EQ(load->Owner().ActiveSelf(), c.shown);
  EXPECT_FLOAT_EQ(load->timeLoading, c.time);
  if (!c.shown) return;
  // The splash is checked 0.05 s either side of its time, for example visible at 0.45 s and gone
  // at 0.55 s in test mode. The single step in Build() adds 0.016 s, which still fits that margin.
  world.RunFor(c.time - 0.05f, 0.01f);
  EXPECT_TRUE(load->Owner().ActiveSelf());
  world.RunFor(0.1f, 0.01f);
  EXPECT_FALSE(load->Owner().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, StartScreenSplash,
                         ::testing::Values(StartScreenSplashCase{"Faked", true, true, false, 0},
                                           StartScreenSplashCase{"TestMode", false, true, true, 0.5f},
                                           StartScreenSplashCase{"Release", false, false, true, 3}),
                         [](const ::testing::TestParamInfo<StartScreenSplashCase>& c) {
                           // GoogleTest builds the test's name from this string, so case names
                           // must be unique and use only letters, digits and underscores.
                           return std::string(c.param.name);
                         });

TEST_F(StartScreenTest, TheScreenSleepSwitchFollowsTheirPreference) {
  Build();
  EXPECT_EQ(sleep->calls, (std::vector<bool>{false})) << "off by default: the screen never sleeps";
  // Each change must reach the device as one call. Start-up has already sent the first false,
  // which gives false, true, false.
  UxPreferences::Of(world).sleepEnabled.SetValue(true);
  UxPreferences::Of(world).sleepEnabled.SetValue(false);
  EXPECT_EQ(sleep->calls, (std::vector<bool>{false, true, false}));
}

// ---- links, info panel, coins

TEST_F(StartScreenTest, MoreOpensTheEncodedPublisherSearchAndPolicyThePolicyDocument) {
  Build();
  auto accounts = std::make_shared<AccountBase>();
  // Column 1 of the row is the publisher and column 4 the policy address. The search text "pub:Big
  // & Co" is encoded as a whole: the colon becomes %3A, each space %20 and the ampersand %26.
  // Unencoded, the ampersand would end the query parameter early.
  accounts->accounts[0].value = {"com.x.*", "Big & Co", "#x", "white", "file:///docs/privacy.html"};
  setting->ab = accounts;
  Click("more");
  Click("policy");
  EXPECT_EQ(urls->opened, (std::vector<std::string>{"https://store.example/apps/search?q=pub%3ABig%20%26%20Co",
                                                    "file:///docs/privacy.html"}));

  // The row is shortened in place to its first column, so both lookups go past its end and must be
  // skipped. The count stays at the two links opened earlier.
  accounts->accounts[0].value.resize(1);
  Click("more");
  Click("policy");
  EXPECT_EQ(urls->opened.size(), 2u) << "a row without them opens nothing";
}

TEST_F(StartScreenTest, EachInfoClickAddsAPanelAndInfoCloseRemovesTheFirstOnly) {
  Build();
  // Closing with no panel open must be harmless.
  Click("info_close");  // none yet
  Click("info");
  Click("info");
  std::vector<engine::SceneObject*> panels = main->Children();
  std::erase_if(panels, [](engine::SceneObject* o) { return o->Name() != "Info"; });
  ASSERT_EQ(panels.size(), 2u);
  for (engine::SceneObject* p : panels) {
    EXPECT_TRUE(p->ActiveSelf());
    EXPECT_EQ(p->GetTransform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(p->GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
  }
  // Refs are used because one of the panels is about to be destroyed. They then return null, where
  // the raw pointers in the list would dangle.
  engine::Ref<engine::SceneObject> first(panels[0]), second(panels[1]);
  Click("info_close");
  world.Step(0.016f);
  EXPECT_FALSE(first.Get());
  EXPECT_TRUE(second.Get());
}

TEST_F(StartScreenTest, CoinsForAnAdvertArePaidOnceAndNotAfterADecline) {
  // 40 is the reward for one advert, the amount expected at the end.
  UseCatalogue({}, 40);
  Build();
  const int before = setting->coin.Value();
  hub->btnShowAds();
  EXPECT_TRUE(Played("click"));
  EXPECT_TRUE(Ads::UxAdsPopup::isOpen());
  TapNo();
  // The confirmation that follows belongs to this other offer. If the declined payment were still
  // waiting, it would be paid out here.
  Ads::UxAdsPopup::Init(3, 0, 0, 0);  // the next offer clears the declined one's payment
  Ads::UxAdsPopup::eventOk().OnNext(true);
  EXPECT_EQ(setting->coin.Value(), before);
  TapNo();

  hub->btnShowAds();
  Ads::UxAdsPopup::eventOk().OnNext(true);
  // A repeated confirmation pays nothing more: the balance rises by 40, not 80.
  Ads::UxAdsPopup::eventOk().OnNext(true);
  EXPECT_EQ(setting->coin.Value(), before + 40);
}

}  // namespace
}  // namespace app
