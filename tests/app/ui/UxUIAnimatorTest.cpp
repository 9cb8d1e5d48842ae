// The UI state animator: the first snap to state 0, slides between poses, hiding at the end of a
// slide into a hidden pose, keep marks, interrupted tweens, the paused clock and the two static
// calls by name.
#include <gtest/gtest.h>

#include "app/ui/UxUIAnimator.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Ease.h"

namespace app {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using State = UxUIAnimator::State;

// Each test builds a Widget in a world of its own, sends its animator to a state by name and reads
// the position, scale, colour and activity after letting the world run. A state change starts
// tweens towards the new pose in that state's time, and a state marked inactive hides the object
// when its position slide completes. Keep marks leave a property out of a transition. The static
// calls get only a name, so the names chosen here decide which animators they reach.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The defaults for colour and scale are keep marks, so a pose built from time and position alone
// moves the element and leaves the other two as they are.
State Pose(float time, Vec2 pos, bool active = true, Color color = UxUIAnimator::KEEP_COLOR,
           Vec3 scale = UxUIAnimator::KEEP_SCALE) {
  return State{time, pos, scale, color, tween::Ease::Linear, active, {}};
}

// A widget with an image and an animator named "start": state 0 below the screen, state 1 in
// place over 1 s, state 2 slides off and hides.
struct Widget {
  engine::World world;
  engine::SceneObject* obj = nullptr;
  UxUIAnimator* anim = nullptr;
  engine::Image* image = nullptr;
  engine::RectTransform* rect = nullptr;

  // State 0 takes 0.5 s, the others one second. State 2 keeps colour and scale, so only its
  // position slide and the hiding after it can be seen.
  explicit Widget(bool active = true, std::vector<State> states = {
                                          Pose(0.5f, {0, -500}, true, kRed, {1, 1, 1}),
                                          Pose(1, {0, 0}, true, kBlue, {2, 2, 1}),
                                          Pose(1, {300, 0}, false),
                                      }) {
    // Until this scope ends nothing is activated, so the first activation finds the name and the
    // full state list.
    engine::World::BuildScope scope(world);
    obj = &world.CreateObject("panel");
    rect = &obj->AddComponent<engine::RectTransform>();
    image = &obj->AddComponent<engine::Image>();
    anim = &obj->AddComponent<UxUIAnimator>();
    anim->nameAnimator = "start";
    anim->stateList = std::move(states);
    // This is still inside the scope, so with false the animator is handed over without ever
    // having been active.
    obj->SetActive(active);
  }
  Vec2 Pos() const { return rect->AnchoredPosition(); }
  Vec3 Scale() const { return obj->GetTransform().LocalScale(); }
};

void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST(UxUIAnimator, FirstActivationSnapsToStateZeroThenSetStateSlidesInStateOnesTimeAndEase) {
  Widget w;
  ExpectNear(w.Pos(), {0, -500});
  EXPECT_EQ(w.image->color, kRed);
  EXPECT_TRUE(w.anim->isDefualt);
  // The pause is longer than state 0's own 0.5 s, so nothing of that length is still running when
  // the slide under test begins.
  w.world.RunFor(0.6f);

  UxUIAnimator::SetState("start", 1);
  // The number changes with the call itself; only the pose takes time.
  EXPECT_EQ(w.anim->state.Value(), 1);
  w.world.RunFor(0.5f, 0.05f);
  ExpectNear(w.Pos(), {0, -250});  // linear: halfway at half the time
  // Scale follows the same line as position: halfway from 1 to 2 is 1.5.
  EXPECT_NEAR(w.Scale().x, 1.5f, 1e-3f);
  w.world.RunFor(0.5f, 0.05f);
  ExpectNear(w.Pos(), {0, 0});
  EXPECT_EQ(w.image->color, kBlue);
  EXPECT_EQ(w.Scale(), Vec3(2, 2, 1));
}

TEST(UxUIAnimator, AHiddenStateHidesWhenTheSlideCompletesButNotWhenItKeepsThePosition) {
  {
    Widget w;
    UxUIAnimator::SetState("start", 2);
    // At 0.9 s of a one-second slide the object must still be visible; 0.2 s later the slide has
    // ended and hidden it.
    w.world.RunFor(0.9f);
    EXPECT_TRUE(w.obj->ActiveSelf());
    w.world.RunFor(0.2f);
    ExpectNear(w.Pos(), {300, 0});
    EXPECT_FALSE(w.obj->ActiveSelf());
  }
  {
    // State 1 is marked inactive but keeps the position. Hiding comes with the end of a position
    // slide, so here the colour reaches blue and the object stays active.
    Widget w(true, {Pose(0, {0, -500}), Pose(1, UxUIAnimator::KEEP_POS, false, kBlue)});
    UxUIAnimator::SetState("start", 1);
    w.world.RunFor(2);
    EXPECT_EQ(w.image->color, kBlue);
    EXPECT_TRUE(w.obj->ActiveSelf());
  }
}

TEST(UxUIAnimator, LeavingAHiddenStateBeforeItsSlideEndsKeepsTheElementShown) {
  Widget w;
  UxUIAnimator::SetState("start", 2);
  w.world.RunFor(0.5f);
  // The new slide takes the place of the one into state 2, whose end would have hidden the object.
  // Running 2 s passes the point where the old slide would have finished.
  UxUIAnimator::SetState("start", 1);
  w.world.RunFor(2);
  EXPECT_TRUE(w.obj->ActiveSelf());
  ExpectNear(w.Pos(), {0, 0});
}

TEST(UxUIAnimator, SetStateActivatesAHiddenAnimatorAndReplaysItsCurrentState) {
  Widget w;
  UxUIAnimator::SetState("start", 2);
  w.world.RunFor(1.1f);
  ASSERT_FALSE(w.obj->ActiveSelf());

  // Same number: no change of state, but the activation replays the slide into state 2.
  w.rect->SetAnchoredPosition({0, 0});
  UxUIAnimator::SetState("start", 2);
  EXPECT_TRUE(w.obj->ActiveSelf());
  EXPECT_EQ(w.anim->state.Value(), 2);
  // The replayed slide takes its full second again, starting from the position set above, and
  // hides the object once more at its end.
  w.world.RunFor(1.1f);
  ExpectNear(w.Pos(), {300, 0});
  EXPECT_FALSE(w.obj->ActiveSelf());
}

TEST(UxUIAnimator, SendingAnActiveAnimatorToItsStateAgainStartsNothing) {
  Widget w;
  UxUIAnimator::SetState("start", 1);
  w.world.RunFor(0.5f);
  // A height other than 0 at this point shows that the slide was still under way when the second
  // call came.
  const Vec2 midway = w.Pos();
  UxUIAnimator::SetState("start", 1);
  w.world.RunFor(1.1f);
  ExpectNear(w.Pos(), {0, 0});  // the first slide ran on to its end
  EXPECT_NE(midway.y, 0.f);
}

TEST(UxUIAnimator, InterruptingWithAKeepColourStateLeavesTheColourWhereThePausedTweenStopped) {
  // State 2 has the default keep mark for colour, so entering it starts no colour tween that could
  // cover up what the interrupted one left.
  Widget w(true, {Pose(0, {0, 0}, true, kRed), Pose(1, {0, 100}, true, kBlue), Pose(1, {0, 200})});
  UxUIAnimator::SetState("start", 1);
  w.world.RunFor(0.5f);
  const Color midway = w.image->color;
  // These bounds make sure the colour was caught between red and blue; at either end the
  // comparison below would prove little.
  ASSERT_GT(midway.b, 0.1f);
  ASSERT_LT(midway.b, 0.9f);

  UxUIAnimator::SetState("start", 2);
  w.world.RunFor(1.5f);
  // The comparison is exact, because a paused tween that wrote even once more in these 1.5 s would
  // change the colour.
  EXPECT_EQ(w.image->color, midway);
  ExpectNear(w.Pos(), {0, 200});
  EXPECT_FALSE(w.anim->colorTween.IsPlaying());
}

TEST(UxUIAnimator, TweensStandStillWhileTheTimeScaleIsZero) {
  Widget w;
  UxUIAnimator::SetState("start", 2);
  w.world.RunFor(0.5f);
  const Vec2 held = w.Pos();
  w.world.GetClock().timeScale = 0;
  // Three seconds would be enough to finish the slide and hide the object, but at time scale 0
  // neither happens.
  w.world.RunFor(3);
  ExpectNear(w.Pos(), held);
  EXPECT_TRUE(w.obj->ActiveSelf());
  w.world.GetClock().timeScale = 1;
  // With the 0.5 s from before the pause this makes 1.1 s of game time, so the slide goes on from
  // where it stood and ends.
  w.world.RunFor(0.6f);
  EXPECT_FALSE(w.obj->ActiveSelf());
}

TEST(UxUIAnimator, SetDefaultSnapsToStateZeroAndFromAnotherStateStartsTheTransitionIntoIt) {
  Widget w;
  UxUIAnimator::SetState("start", 2);
  w.world.RunFor(0.5f);
  // The animator is on its way into state 2, so the call both writes state 0's pose at once and
  // changes the state number, which starts a transition.
  UxUIAnimator::SetDefault("start");
  EXPECT_EQ(w.anim->state.Value(), 0);
  ExpectNear(w.Pos(), {0, -500});
  EXPECT_EQ(w.image->color, kRed);
  EXPECT_TRUE(w.anim->posTween.IsPlaying());  // Animation(0), a slide from state 0 to itself
  w.world.RunFor(1.5f);
  ExpectNear(w.Pos(), {0, -500});
  EXPECT_TRUE(w.obj->ActiveSelf());  // the paused hidden slide never completes

  // Already in state 0: a snap and no new transition.
  w.rect->SetAnchoredPosition({7, 7});
  // The number is already 0, so no change of state follows and the position comes from the direct
  // write alone.
  UxUIAnimator::SetDefault("start");
  ExpectNear(w.Pos(), {0, -500});
  EXPECT_FALSE(w.anim->posTween.IsPlaying());
}

TEST(UxUIAnimator, SetDefaultLeavesAHiddenAnimatorHiddenAndIgnoresKeepMarks) {
  Widget w(false, {Pose(0, UxUIAnimator::KEEP_POS, true, kRed), Pose(1, {0, 0})});
  UxUIAnimator::SetDefault("start");
  EXPECT_FALSE(w.obj->ActiveSelf());
  // The snap writes state 0's fields as they stand, so the keep marks' own value of -1 ends up as
  // position and scale.
  ExpectNear(w.Pos(), {-1, -1});
  EXPECT_EQ(w.image->color, kRed);
  EXPECT_EQ(w.Scale(), Vec3(-1, -1, -1));
}

TEST(UxUIAnimator, StaticCallsSkipOtherNamesAndSetStateSkipsTemplates) {
  Widget w;
  engine::SceneObject* other = nullptr;
  {
    engine::World::BuildScope scope(w.world);
    other = &w.world.CreateObject("other");
    other->AddComponent<engine::RectTransform>();
    auto& a = other->AddComponent<UxUIAnimator>();
    a.nameAnimator = "choose";
    // The second pose differs from the first and takes no time, so a SetState that ignored the
    // name would find a valid state to go to.
    a.stateList = {Pose(0, {0, 0}), Pose(0, {50, 50})};
  }
  w.world.RegisterTemplate("card", [](engine::World& world, engine::SceneObject* parent) -> engine::SceneObject& {
    engine::SceneObject& o = world.CreateObject("card", parent);
    // The start at {9, 9} matches neither pose, so the later {1, 1} can only come from SetDefault.
    o.AddComponent<engine::RectTransform>().SetAnchoredPosition({9, 9});
    auto& a = o.AddComponent<UxUIAnimator>();
    a.nameAnimator = "start";
    a.stateList = {Pose(0, {1, 1}), Pose(0, {2, 2})};
    // A template that is inactive from the start makes it visible if SetState reached it, as
    // SetState activates a hidden animator.
    o.SetActive(false);
    return o;
  });
  engine::SceneObject* proto = w.world.TemplatePrototype("card");
  ASSERT_NE(proto, nullptr);
  auto* protoAnim = proto->GetComponent<UxUIAnimator>();
  EXPECT_FALSE(protoAnim->isScene);

  UxUIAnimator::SetState("start", 1);
  EXPECT_EQ(other->GetComponent<UxUIAnimator>()->state.Value(), 0);
  EXPECT_FALSE(proto->ActiveSelf());
  EXPECT_EQ(protoAnim->state.Value(), 0);

  UxUIAnimator::SetDefault("start");  // templates too
  ExpectNear(proto->GetComponent<engine::RectTransform>()->AnchoredPosition(), {1, 1});
  // Nothing bears this name; the two calls have only to return without failing.
  UxUIAnimator::SetState("nobody", 1);
  UxUIAnimator::SetDefault("nobody");
}

TEST(UxUIAnimator, AStateNumberWithoutAnEntryChangesNothing) {
  Widget w;
  // The list holds states 0 to 2, so 3 is the first number past its end and -1 lies before its
  // start. The same widget is used for all three, so the pose must survive each call in turn.
  for (int bad : {-1, 3, 99}) {
    UxUIAnimator::SetState("start", bad);
    w.world.RunFor(0.6f);
    ExpectNear(w.Pos(), {0, -500});
    EXPECT_TRUE(w.obj->ActiveSelf());
  }
}

}  // namespace
}  // namespace app
