// The whole app's scene built headless and played through the event system: the first launch's
// policy holding the splash, later launches without it, the launch finish only where the player
// could pick it, and a walk from the start screen through the chooser to the lighter and back.
#include <gtest/gtest.h>

#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/GameMode.h"
#include "app/progress/Setting.h"
#include "app/progress/UxPreferences.h"
#include "app/scene/LighterView.h"
#include "app/scene/Scenes.h"
#include "app/shell/LoadScreen.h"
#include "app/shell/PolicyAccept.h"
#include "app/shell/StartScreen.h"
#include "app/ui/UxButtonLock.h"
#include "common/AdsUiFixture.h"
#include "platform/engine/audio/FakeCaptureDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ToggleWidget.h"

namespace app {
namespace {

using engine::SceneObject;
using engine::Vec2;

// Made before the world, which is handed it.
struct MainSceneMicrophone {
  // The platform's services and the tests share this one device, so a test can read `opens` and
  // IsOpen() while the app drives it.
  std::shared_ptr<engine::FakeCaptureDevice> mic = std::make_shared<engine::FakeCaptureDevice>();
};

// Base classes are built from left to right, so the ad networks and the microphone exist before
// UiAppFixture is handed its platform. With UiAppFixture listed first, WithMicrophone would read
// `mic` before it was constructed.
class MainSceneTest : protected test::AdsNetworks, protected MainSceneMicrophone, public test::UiAppFixture {
 protected:
  MainSceneTest() : UiAppFixture(WithMicrophone(Platform())) {}
  // Runs while the bases are still being built, before this class's own members such as `start`
  // exist, so it may use nothing but what the earlier bases hold.
  engine::Platform WithMicrophone(engine::Platform p) const {
    p.services.Provide<engine::CaptureDevice>(mic);
    return p;
  }

  // The scene name is overwritten here, so callers give only the options they care about. Whatever
  // the launch reads from the store has to be written before this call. A failed ASSERT leaves
  // only Build, not the calling test, and `start` may then still be null.
  void Build(SceneOptions options = {}) {
    options.name = "main";
    ASSERT_TRUE(BuildScene(world, options));
    world.Step(0.016f);
    start = StartScreen::Inst();
    ASSERT_TRUE(start);
  }
  // Has to be called before Build, so that the scene is built with both keys already stored.
  void Returning() {
    world.Store().SetInt("policy_accept", 1);
    world.Store().SetInt("first_launch", 1);
  }
  // The groups are numbered as the walk below meets them: 0 the start screen, 1 the chooser, 2 the
  // lighter. An empty reference counts as not showing, but an index past the end is not caught.
  bool Showing(int group) const {
    const engine::CanvasGroup* g = start->screenCanvasGroup[static_cast<std::size_t>(group)].Get();
    return g && g->Owner().ActiveInHierarchy();
  }
  // The instance is looked up anew at each call and no instance counts as no splash, so the answer
  // holds whether the splash was hidden or destroyed.
  bool Splash() const {
    const LoadScreen* s = LoadScreen::Inst();
    return s && s->Owner().ActiveInHierarchy();
  }
  // Several buttons may share a name, as the finishes do with "choose_skin", and `id` then picks
  // one; a negative id takes the first of that name. A miss records a failure and returns the
  // start screen's object, only to have something valid to refer to, so Build must have succeeded
  // first.
  SceneObject& Named(std::string_view name, int id = -1) const {
    for (const auto& found : world.FindAll<UxButton>(false))
      if (found.component->nameObject == name && (id < 0 || found.component->id == id)) return found.component->Owner();
    ADD_FAILURE() << "no button " << name;
    return start->Owner();
  }
  // The tap goes to the point where the button stands and not to the button itself, so the event
  // system decides what receives it. The half second afterwards lets a screen change or a popup
  // settle before the next check.
  void TapButton(std::string_view name, int id = -1) {
    const engine::Vec3 p = Named(name, id).GetTransform().Position();
    Tap({p.x, p.y});
    world.RunFor(0.5f);
  }
  // Press and release get a frame each, so the app sees the key go down in one frame and up in the
  // next.
  void BackKey() {
    Frame([&] { engine::Input::Of(world).KeyDown(engine::Key::Escape); });
    Frame([&] { engine::Input::Of(world).KeyUp(engine::Key::Escape); });
    world.RunFor(0.5f);
  }
  // Dereferences the instance unchecked, so it is for use after a successful Build.
  GameMode& Mode() const { return *GameMode::Inst(); }

  StartScreen* start = nullptr;
};

TEST_F(MainSceneTest, AFirstLaunchHoldsTheSplashUnderThePolicyUntilItIsAccepted) {
  Build();
  PolicyAccept* policy = world.FindFirst<PolicyAccept>(false);
  ASSERT_TRUE(policy && policy->Panel());
  EXPECT_EQ(world.GetClock().timeScale, 0);
  // Longer than the three seconds or so that the splash takes once the clock runs, so a splash
  // that ignored the pause would be gone by now.
  world.RunFor(5);
  EXPECT_TRUE(Splash()) << "the clock is stopped, so the splash is too";

  policy->toggleAccept->SetIsOn(true);
  const engine::Vec3 yes = policy->yesBtn->Owner().GetTransform().Position();
  // Accepting may destroy the policy, after which the plain pointer could not be asked anything.
  // The reference can, and the check accepts either a destroyed policy or a closed panel.
  engine::Ref<PolicyAccept> kept(policy);
  Tap({yes.x, yes.y});
  EXPECT_TRUE(!kept.Get() || !kept->Panel());
  EXPECT_EQ(world.GetClock().timeScale, 1);
  // The splash has to end between 2.8 and 3.2 seconds after the policy is accepted; the five
  // paused seconds above do not count towards it.
  world.RunFor(2.8f);
  EXPECT_TRUE(Splash());
  world.RunFor(0.4f);
  EXPECT_FALSE(Splash());
  EXPECT_TRUE(Showing(0) && !Showing(1) && !Showing(2));
  EXPECT_TRUE(world.Store().HasKey("policy_accept"));
}

TEST_F(MainSceneTest, ALaterLaunchInTestModeShowsTheShortSplashAndNoPolicy) {
  Returning();
  Build({.testMode = true});
  const PolicyAccept* policy = world.FindFirst<PolicyAccept>(false);
  EXPECT_TRUE(!policy || !policy->Panel());
  // Still up at 0.4 seconds and gone by 0.6, which brackets the half second.
  world.RunFor(0.4f);
  EXPECT_TRUE(Splash());
  world.RunFor(0.2f);
  EXPECT_FALSE(Splash()) << "the test flag's half-second splash";
}

// `skin` is the finish asked for at launch and `shown` the one selected afterwards; a refused
// finish falls back to 0.
struct LaunchSkinCase {
  const char* name;
  int skin;
  int shown;
  const char* logged;  // empty: nothing
};

class MainSceneLaunchSkin : public MainSceneTest, public ::testing::WithParamInterface<LaunchSkinCase> {};

TEST_P(MainSceneLaunchSkin, TheLaunchFinishIsTakenOnlyWhereThePlayerCouldPickIt) {
  // Capturing starts before Build, because the warning is logged while the scene is being built
  // and started.
  engine::LogCapture log;
  Returning();
  Build({.skin = GetParam().skin});
  EXPECT_EQ(Mode().chooseLighterSkin.Value(), GetParam().shown);
  const std::string logged = GetParam().logged;
  // An accepted finish must cause no warning at all, while for a refused one it is enough that the
  // expected text is among those logged.
  if (logged.empty())
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
  else
    EXPECT_TRUE(log.Contains(logged)) << logged;
}

// The case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MainSceneLaunchSkin,
                         ::testing::Values(LaunchSkinCase{"FreeBlack", 1, 1, ""},
                                           LaunchSkinCase{"LockedBrass", 2, 0, "--skin 2: that finish is still locked"},
                                           LaunchSkinCase{"OutOfRange", 8, 0, "--skin 8: there are finishes 0 to 7"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(MainSceneTest, ABoughtFinishCanBeLaunchedWith) {
  Returning();
  world.Store().SetInt("version", 0);
  // The same finish as in the LockedBrass case, which falls back to 0; the stored 0 for its lock
  // is what lets it through here.
  world.Store().SetInt("0_0_2", 0);  // brass, bought
  Build({.skin = 2});
  EXPECT_EQ(Mode().chooseLighterSkin.Value(), 2);
}

TEST_F(MainSceneTest, PlayChooseAFreeFinishLightItAndComeBack) {
  Returning();
  Build({.testMode = true});
  // Outlasts the half-second splash of test mode, so that the tap on "play" reaches the start
  // screen.
  world.RunFor(0.6f);
  TapButton("play");
  EXPECT_TRUE(Showing(1) && !Showing(0));

  // A locked finish is offered, and "Light it" then offers it too instead of moving on.
  TapButton("choose_skin", 2);
  EXPECT_TRUE(Ads::UxAdsPopup::isOpen());
  EXPECT_EQ(Mode().chooseLighterSkin.Value(), 2) << "selected, to be seen";
  BackKey();  // the popup takes the key and closes
  EXPECT_FALSE(Ads::UxAdsPopup::isOpen());
  EXPECT_TRUE(Showing(1));
  // Closing the popup left finish 2 selected, so this button meets the same lock again.
  TapButton("choose");
  EXPECT_TRUE(Ads::UxAdsPopup::isOpen());
  EXPECT_TRUE(Showing(1) && !Showing(2)) << "a locked finish never goes to the lighter";
  BackKey();

  TapButton("choose_skin", 1);
  TapButton("choose");
  EXPECT_TRUE(Showing(2) && !Showing(1));
  EXPECT_EQ(Setting::Inst()->choose, 1);
  EXPECT_EQ(Mode().lighterDownImage->sprite, Mode().listLighterDownSprite[1]) << "black on the lighter";
  EXPECT_FALSE(engine::Input::Of(world).MultiTouchEnabled()) << "one finger on the lighter";

  // Each Back leaves one screen, from 2 to 1 and then from 1 to 0, and several fingers are allowed
  // again as soon as the lighter is left.
  BackKey();
  EXPECT_TRUE(Showing(1) && !Showing(2));
  EXPECT_TRUE(engine::Input::Of(world).MultiTouchEnabled());
  BackKey();
  EXPECT_TRUE(Showing(0) && !Showing(1));
}

// "Blow it out" on: the microphone is open on the lit lighter only; back to the chooser shuts it.
TEST_F(MainSceneTest, TheMicrophoneListensOnTheLitLighterAndNotOnTheChooser) {
  Returning();
  Build({.testMode = true});
  UxPreferences::Of(world).blowEnabled.SetValue(true);
  world.RunFor(0.6f);
  TapButton("play");
  // Counting openings is stricter than asking IsOpen(), as it would also catch a microphone that
  // was opened and shut again in between.
  EXPECT_EQ(mic->opens, 0) << "the chooser";
  TapButton("choose_skin", 1);
  TapButton("choose");
  ASSERT_TRUE(Showing(2));
  EXPECT_EQ(mic->opens, 0) << "the lighter, unlit";
  Mode().coverLighter->openCover.SetValue(1);  // a closed lid puts the flame out
  Mode().flame->isOn.SetValue(true);
  world.RunFor(0.2f);
  EXPECT_TRUE(mic->IsOpen()) << "lit";
  BackKey();
  world.RunFor(1.f);
  EXPECT_TRUE(Showing(1) && !Showing(2));
  EXPECT_FALSE(mic->IsOpen()) << "back on the chooser";
}

}  // namespace
}  // namespace app
