// The lid: drag steps and their direction, flicks, the settle on release, jerks of the phone,
// the lid and hook angles and the click (sound and vibration) at either end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "app/core/UxSound.h"
#include "app/lighter/CoverLighter.h"
#include "app/progress/UxPreferences.h"
#include "common/CaseName.h"
#include "common/UiFixture.h"
#include "platform/device/Devices.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/audio/HeadlessAudioDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Resources.h"

namespace app {
namespace {

using engine::Vec2;
using engine::Vec3;

// Drives a lighter's lid through drags, releases and phone jerks and watches its open fraction,
// where 0 is shut and 1 is fully open. Input arrives through the drag component's values or the
// world's acceleration, the lid changes the fraction directly or by a timed tween, and the angles,
// the sound and the vibration follow from it. The fixture links the parts before the first step,
// since the lid subscribes then. Recording devices keep the clicks and buzzes for the checks.
class CoverLighterTest : public engine::test::UiFixture {
 protected:
  static constexpr Vec2 kArea{700, 1300};
  // Timings are counted in these frames: a settle of 0.2 s takes ten, so tests run 0.18 s, see it
  // unfinished, then run one more frame.
  static constexpr float kFrame = 0.02f;

  std::shared_ptr<device::RecordingVibration> vibration = std::make_shared<device::RecordingVibration>();
  std::shared_ptr<engine::HeadlessAudioDevice> audio;
  UxDrager* drager;
  CoverLighter* lid;
  engine::SceneObject* cover;
  engine::SceneObject* hook;

  CoverLighterTest() : UiFixture(engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}) {
    audio =
        std::dynamic_pointer_cast<engine::HeadlessAudioDevice>(world.Service<engine::AudioOutput>().GetAudioDevice());
    // The recorder is put in place before the lid is created, so that all its buzzes are kept in
    // the list of calls.
    device::Devices::Of(world).vibration = vibration;

    drager = &AddImage("coverDrag", kArea, {400, 400}).Owner().AddComponent<UxDrager>();
    engine::SceneObject& lighter = world.CreateObject("lighter");
    cover = &world.CreateObject("cover", &lighter);
    hook = &world.CreateObject("hook", &lighter);
    lid = &lighter.AddComponent<CoverLighter>();
    lid->drager = drager;
    lid->coverTrans = cover;
    lid->hookTrans = hook;
    // Shut and fully open angles in degrees.
    lid->coverRangeAngle = {0, 120};
    world.Step(kFrame);  // subscribes before its first frame
  }

  // The finger on the drag area, as its handlers report it.
  void Touch() {
    // Calls the handler directly, without the event system, so it starts a touch but brings no
    // drag step with it.
    engine::PointerEventData e;
    e.position = kArea;
    drager->OnPointerDown(e);
  }
  void Lift() {
    engine::PointerEventData e;
    e.position = kArea;
    drager->OnPointerUp(e);
  }
  // One drag step of the drag area: the previous position, then the new one.
  void DragBy(Vec2 d) {
    const Vec3 last = drager->currentDragPos.Value();
    // The previous position has to be set first: the new one is what announces the step, and by
    // then both ends must be in place to give the right difference.
    drager->lastDragPos.SetValue(last);
    drager->currentDragPos.SetValue(last + Vec3(d, 0));
  }
  void Jerk(Vec3 a) {
    // The jerk lasts for one frame. Gravity alone is restored afterwards, so the following frames
    // see a phone at rest and no second jerk.
    engine::Input::Of(world).SetAcceleration(a);
    world.Step(kFrame);
    engine::Input::Of(world).SetAcceleration({0, -1, 0});
  }
  void Run(float seconds) { world.RunFor(seconds, kFrame); }

  float Open() const { return lid->openCover.Value(); }
  int Plays(std::string_view clip) const {
    int n = 0;
    for (const auto& p : audio->History()) n += p.clip == clip;
    return n;
  }
  // Turns the x axis by the object's rotation and reads the direction it then points in. The
  // result lies between -180 and 180 degrees, which covers the lid's 0 to 120 and the hook's -120
  // to 0.
  static float ZAngle(const engine::SceneObject& o) {
    const Vec3 r = o.GetTransform().LocalRotation() * Vec3(1, 0, 0);
    return glm::degrees(std::atan2(r.y, r.x));
  }
};

TEST_F(CoverLighterTest, SlowDragLeftThroughTheEventSystemOpensAQuarterAndSettlesClosed) {
  // In three steps, each given time to follow, and one more drag to report the last spot.
  Press(kArea);
  // The 90 units to the left come to 90 / 360 = 0.25 of the full swing. Each move is 30 units,
  // well short of a flick.
  for (float x : {-30.f, -60.f, -90.f, -90.f}) {
    Move(kArea + Vec2{x, 0});
    Run(0.25f);
  }
  EXPECT_NEAR(Open(), 0.25f, 1e-5);
  EXPECT_FALSE(lid->isFlowCover);
  EXPECT_FALSE(lid->isDirectionDown);

  Release(kArea + Vec2{-90, 0});
  Run(0.18f);
  EXPECT_GT(Open(), 0.f);
  EXPECT_LT(Open(), 0.25f);
  Run(kFrame);
  EXPECT_EQ(Open(), 0.f) << "the settle takes 0.2 s";
  EXPECT_EQ(Plays("close"), 1);
  EXPECT_EQ(vibration->calls, std::vector<int>{100});
}

// A fraction at which the finger lets go and the end the lid must then reach.
struct SettleCase {
  float releasedAt;
  float settlesTo;
};
class CoverLighterSettleTest : public CoverLighterTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(CoverLighterSettleTest, ReleaseSettlesToTheNearerEndOver02Seconds) {
  Touch();
  // Sets the fraction directly, between touch and release, so the settle starts from an exact
  // value with no drag step involved.
  lid->openCover.SetValue(GetParam().releasedAt);
  Lift();
  Run(0.18f);
  EXPECT_NE(Open(), GetParam().settlesTo);
  Run(kFrame);
  EXPECT_EQ(Open(), GetParam().settlesTo);
}

// The threshold is 0.65 and is itself on the closing side: 0.65 settles shut, while 0.66 settles
// open.
INSTANTIATE_TEST_SUITE_P(Thresholds, CoverLighterSettleTest,
                         ::testing::Values(SettleCase{0.66f, 1}, SettleCase{0.65f, 0}, SettleCase{0.25f, 0},
                                           SettleCase{0.9f, 1}),
                         [](const ::testing::TestParamInfo<SettleCase>& p) {
                           // Rounding is needed because a fraction such as 0.66 times 100 is not
                           // exactly whole in floating point.
                           return "ReleasedAt" + casename::Number(std::round(p.param.releasedAt * 100)) + "Percent" +
                                  (p.param.settlesTo == 1 ? "Opens" : "Closes");
                         });

struct StepCase {
  Vec2 step;
  bool closes;
};
class CoverLighterStepTest : public CoverLighterTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CoverLighterStepTest, RightOrDownClosesLeftOrUpOpensATieGoesByDy) {
  // Starting half open leaves room in both directions, so the ends cannot cut a step short.
  lid->openCover.SetValue(0.5f);
  DragBy(GetParam().step);
  // The axis with the larger movement sets the size of the step, 360 units being the full swing:
  // 36 units change the fraction by 0.1, to 0.4 or 0.6. In a tie such as (30, 30) the vertical
  // direction decides, and up opens.
  const float d = std::max(std::abs(GetParam().step.x), std::abs(GetParam().step.y)) / 360;
  EXPECT_FLOAT_EQ(Open(), GetParam().closes ? 0.5f - d : 0.5f + d);
  EXPECT_EQ(lid->isDirectionDown, GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Directions, CoverLighterStepTest,
                         ::testing::Values(StepCase{{-36, 0}, false}, StepCase{{36, 0}, true}, StepCase{{0, 36}, false},
                                           StepCase{{0, -36}, true}, StepCase{{36, -10}, true},
                                           StepCase{{-10, -36}, true}, StepCase{{30, 30}, false},
                                           StepCase{{-30, -30}, true}),
                         [](const ::testing::TestParamInfo<StepCase>& p) {
                           return "Dx" + casename::Number(p.param.step.x) + "Dy" + casename::Number(p.param.step.y) +
                                  (p.param.closes ? "Closes" : "Opens");
                         });

TEST_F(CoverLighterTest, DragStepsStopAtTheEndsAndClickOnArrival) {
  lid->openCover.SetValue(0.9f);
  // 72 / 360 is 0.2, which would bring 0.9 to 1.1; the fraction is held at 1.
  DragBy({-72, 0});
  EXPECT_EQ(Open(), 1.f);
  EXPECT_EQ(Plays("open"), 1);
  DragBy({-50, 0});
  EXPECT_EQ(Plays("open"), 1) << "resting open is no new arrival";
  EXPECT_EQ(vibration->calls.size(), 1u);
}

TEST_F(CoverLighterTest, FlickOpensFullyIn01SecondsAndTheReleaseAfterItStartsNoSettle) {
  Touch();
  // A step of exactly 100 units already counts as a flick. The step itself moves the lid to about
  // 0.278, and the throw carries on from there.
  DragBy({-100, 0});
  EXPECT_TRUE(lid->isFlowCover);
  EXPECT_NEAR(Open(), 100.f / 360, 1e-6);
  // Without the flick flag this release would settle the lid from 0.278, which is below the
  // threshold, and shut it.
  Lift();
  Run(0.08f);
  EXPECT_LT(Open(), 1.f);
  Run(kFrame);
  EXPECT_EQ(Open(), 1.f);
  Run(0.3f);
  EXPECT_EQ(Open(), 1.f) << "a settle from where the flick began would have closed it";
}

TEST_F(CoverLighterTest, StepJustShortOfAFlickIsSettledOnRelease) {
  Touch();
  // One unit less stays an ordinary step. It leaves the lid at 0.275, so the release settles it
  // shut.
  DragBy({-99, 0});
  EXPECT_FALSE(lid->isFlowCover);
  Lift();
  Run(0.3f);
  EXPECT_EQ(Open(), 0.f);
}

TEST_F(CoverLighterTest, FlickRightClosesAnOpenLid) {
  lid->openCover.SetValue(1);
  DragBy({150, 20});
  EXPECT_TRUE(lid->isDirectionDown);
  Run(0.1f);
  EXPECT_EQ(Open(), 0.f);
  EXPECT_EQ(Plays("close"), 1);
}

// A flick while another throw is still under way: the newest wins and the lid moves one way
// only, clicking at the one stop it reaches (two tweens on the value shook it between both).
TEST_F(CoverLighterTest, AFlickMidThrowTakesOverWithoutShakingTheLid) {
  // Setting the value to 1 plays the open sound. It has to finish first, because a clip that is
  // still playing is not restarted and a wrong second click would go unnoticed.
  lid->openCover.SetValue(1);
  Run(1.f);  // the open clink has died away
  const int opens = Plays("open");
  Touch();
  DragBy({-30, 180});  // up first: a throw open, from open
  DragBy({150, 0});    // then right: a throw shut
  float last = Open();
  for (int i = 0; i < 8; ++i) {
    Run(kFrame);
    // Equality is allowed because the lid rests at 0 for the last frames: the throw takes 0.1 s
    // and the loop covers 0.16 s.
    EXPECT_LE(Open(), last) << "frame " << i << " went back towards open";
    last = Open();
  }
  Lift();
  Run(0.3f);
  EXPECT_EQ(Open(), 0.f);
  EXPECT_EQ(Plays("open"), opens) << "the lid never came back to its open stop";
  EXPECT_EQ(Plays("close"), 1);
}

TEST_F(CoverLighterTest, AJerkCutShortByAFlickStillLetsTheNextJerkThrow) {
  Jerk({0, -2, 0});  // opens over 0.3 s
  Run(0.1f);
  Touch();
  DragBy({150, 0});  // flicked shut mid-swing
  Lift();
  Run(0.2f);
  EXPECT_EQ(Open(), 0.f);
  // The flick that replaces the swing must also clear this flag. While it is set further jerks are
  // ignored, so the one below would do nothing.
  EXPECT_FALSE(lid->isFlowAcelCover);
  Jerk({0, -2, 0});
  Run(0.35f);
  EXPECT_EQ(Open(), 1.f);
}

TEST_F(CoverLighterTest, StillPhoneDoesNothing) {
  // The last value is just below the limit: 1.49 leaves the lid alone, while 1.5 throws it in the
  // next test.
  for (Vec3 a : {Vec3{0, -1, 0}, Vec3{0.3f, -1.1f, 0.2f}, Vec3{0, -1.49f, 0}}) Jerk(a);
  Run(0.5f);
  EXPECT_EQ(Open(), 0.f);
  EXPECT_FALSE(lid->isFlowAcelCover);
  EXPECT_EQ(lid->acceleration.Value(), Vec3(0, -1, 0)) << "read every frame";
}

TEST_F(CoverLighterTest, JerkOpensOver03SecondsIgnoresShakesMidSwingAndTheNextCloses) {
  Jerk({0, -1.5f, 0});
  EXPECT_TRUE(lid->isFlowAcelCover);
  Run(0.1f);
  Jerk({1.2f, -1.6f, 0.4f});  // mid-swing: no second tween
  // Counted after the frame of the jerk itself, 0.1 s, one frame of 0.02 s and 0.16 s make 0.28 s,
  // so the next frame completes the 0.3 s. A swing restarted by the second shake would end later.
  Run(0.16f);
  EXPECT_LT(Open(), 1.f);
  Run(kFrame);
  EXPECT_EQ(Open(), 1.f);
  EXPECT_FALSE(lid->isFlowAcelCover);
  // Waits a further full swing, in which a jerk stored during the first one would have shut the
  // lid again.
  Run(0.3f);
  EXPECT_EQ(Open(), 1.f);

  Jerk({0, -2, 0});
  Run(0.3f);
  EXPECT_EQ(Open(), 0.f);
}

TEST_F(CoverLighterTest, LidAndHookTurnWithTheOpenFraction) {
  const struct {
    // The lid angle is the open fraction times 120 degrees and the hook's is that less 120. At
    // 0.25 they are 30 and -90, and fully open the hook is at 0.
    float open, lidAngle, hookAngle;
  } cases[] = {{0.5f, 60, -60}, {0.25f, 30, -90}, {1, 120, 0}, {0, 0, -120}};
  for (const auto& c : cases) {
    lid->openCover.SetValue(c.open);
    EXPECT_NEAR(ZAngle(*cover), c.lidAngle, 1e-3) << c.open;
    EXPECT_NEAR(ZAngle(*hook), c.hookAngle, 1e-3) << c.open;
  }
}

TEST_F(CoverLighterTest, WithVibrationOffTheEndsStillClick) {
  // The setting silences the buzz only; both end sounds are still expected.
  UxPreferences::Of(world).vibrationEnabled.SetValue(false);
  lid->openCover.SetValue(1);
  lid->openCover.SetValue(0);
  EXPECT_EQ(Plays("open"), 1);
  EXPECT_EQ(Plays("close"), 1);
  EXPECT_TRUE(vibration->calls.empty());
}

TEST_F(CoverLighterTest, OpenStillPlayingIsNotRestarted) {
  lid->openCover.SetValue(1);
  Run(0.2f);
  // The lid has to leave its end first, because resting there is no new arrival. At 0.2 s the
  // first clip is still sounding, so this arrival brings a buzz but no second play.
  lid->openCover.SetValue(0.5f);
  lid->openCover.SetValue(1);
  EXPECT_EQ(Plays("open"), 1);
  EXPECT_EQ(vibration->calls.size(), 2u) << "the buzz comes with every arrival";
  Run(1.f);  // the clip has ended
  lid->openCover.SetValue(0.5f);
  lid->openCover.SetValue(1);
  EXPECT_EQ(Plays("open"), 2);
}

TEST_F(CoverLighterTest, DestroyedLidHearsNothingAndItsTweensStop) {
  Touch();
  lid->openCover.SetValue(0.4f);
  Lift();
  // Half way through the settle from 0.4 to 0, so a tween is running when the component is
  // destroyed.
  Run(0.1f);
  // Only the component is destroyed. The cover object stays, so its angle can still be read and
  // must no longer change.
  world.Destroy(*lid);
  world.Step(kFrame);
  // Read after the step in which the destruction takes effect, so any later difference would come
  // from a surviving listener or tween.
  const float angle = ZAngle(*cover);
  DragBy({-200, 0});
  Jerk({0, -3, 0});
  Run(0.3f);
  EXPECT_EQ(ZAngle(*cover), angle);
  EXPECT_EQ(Plays("close"), 0);
}

TEST_F(CoverLighterTest, MissingSceneLinksAreLoggedAndTheLidStillWorks) {
  // Capturing starts before the component is added, so it holds whatever is logged from then on:
  // one error for each unset link, in the order drager, coverTrans, hookTrans.
  engine::LogCapture log;
  CoverLighter& bare = world.CreateObject("bareLid").AddComponent<CoverLighter>();
  world.Step(kFrame);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"У объекта <b>bareLid</b> не задано поле <b>drager</b>",
                                      "У объекта <b>bareLid</b> не задано поле <b>coverTrans</b>",
                                      "У объекта <b>bareLid</b> не задано поле <b>hookTrans</b>"}));
  // Jerks do not come through the drag component, so they can still move a lid without one. The
  // fixture's own lid feels the jerk too, but only the bare one is checked.
  Jerk({0, -2, 0});
  Run(0.3f);
  EXPECT_EQ(bare.openCover.Value(), 1.f);
}

}  // namespace
}  // namespace app
