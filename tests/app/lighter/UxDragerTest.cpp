// The drag area: reactive outputs from real pointer events, the follow tweens (clamping, axes,
// real time, a new press stopping them), the ignored drags and the two timers.
#include <gtest/gtest.h>

#include <vector>

#include "app/lighter/UxDrager.h"
#include "common/CaseName.h"
#include "common/UiFixture.h"
#include "platform/engine/input/Input.h"
#include "platform/tween/TweenManager.h"

namespace app {
namespace {

using engine::Vec2;
using engine::Vec3;

// The canvas root sits at the canvas centre (540, 960), so the area's parent space is offset
// from world space: a press at (540, 960) lands on the origin of the working space.
class UxDragerTest : public engine::test::UiFixture {
 protected:
  // The local values are this point minus the canvas centre: 300 - 540 = -240 and 600 - 960 =
  // -360. Expected positions below start from them.
  static constexpr Vec2 kCenter{300, 600};  // local (-240, -360)

  engine::SceneObject* area;
  UxDrager* drager;

  UxDragerTest() {
    // At 600 by 600 the area reaches 300 units each way from its centre, so a press 200 units to
    // the side still hits it.
    engine::Image& image = AddImage("lidDrag", kCenter, {600, 600});
    area = &image.Owner();
    drager = &area->AddComponent<UxDrager>();
    drager->imageForClick = &image;
  }

  Vec3 Local() const { return area->GetTransform().LocalPosition(); }
  // Makes a bare event for calling the handlers directly, without the event system and its drag
  // threshold.
  engine::PointerEventData At(Vec2 p) const {
    engine::PointerEventData e;
    e.position = p;
    return e;
  }
  tween::TweenManager& Tweens() { return world.Service<tween::TweenManager>(); }
};

TEST_F(UxDragerTest, PressDragAndReleaseThroughTheEventSystem) {
  Press(kCenter);
  EXPECT_TRUE(drager->isDown.Value());
  EXPECT_FALSE(drager->isUp.Value());
  EXPECT_FLOAT_EQ(drager->timeDown.Value(), 0.016f) << "the down timer's first step runs with the press";

  Move(kCenter + Vec2{80, -30});  // beyond the threshold: begin drag, then drag
  EXPECT_EQ(drager->deltaDragV3.Value(), Vec3(80, -30, 0));
  // The length of the displacement: the square root of 80² + 30² = 7300.
  EXPECT_FLOAT_EQ(drager->rangeDrag.Value(), 85.440037f);
  EXPECT_EQ(drager->currentDragPos.Value(), Vec3(-240, -360, 0)) << "read before the follow tweens move";
  EXPECT_FLOAT_EQ(drager->timeDrag.Value(), 0.016f);
  // Press and Move each ran one 0.016 s step. The down timer counted both, the drag timer only the
  // second.
  EXPECT_FLOAT_EQ(drager->timeDown.Value(), 0.032f);

  world.RunFor(0.2f, 0.02f);
  EXPECT_EQ(Local(), Vec3(-160, -390, 0)) << "the area follows the finger along both axes";

  Release(kCenter + Vec2{80, -30});
  EXPECT_FALSE(drager->isDown.Value());
  EXPECT_TRUE(drager->isUp.Value());
  EXPECT_FALSE(drager->IsRoutineRunning("CrtDown"));
  EXPECT_FALSE(drager->IsRoutineRunning("CrtDrag"));
  const float heldDown = drager->timeDown.Value();
  world.RunFor(0.1f);
  EXPECT_EQ(drager->timeDown.Value(), heldDown) << "the timers stop with the release";
}

TEST_F(UxDragerTest, FollowTweensRunOnRealTimeAndKeepTheirAxes) {
  drager->isMoveY = false;
  // Stops game time, which separates what runs on real time (the follow tweens) from what does not
  // (the timers).
  world.GetClock().timeScale = 0;
  Press(kCenter);
  Move(kCenter + Vec2{100, 100});
  world.RunFor(0.2f, 0.02f);
  EXPECT_EQ(Local(), Vec3(-140, -360, 0)) << "x moves though the game is paused; y stays";
  EXPECT_EQ(drager->deltaDragV3.Value(), Vec3(100, 100, 0)) << "the displacement keeps both axes";
  EXPECT_EQ(drager->timeDown.Value(), 0.f) << "the timers run on game time";
}

struct ClampCase {
  // How far the finger moves along x, and the local x where the area should come to rest.
  float drag;
  float targetX;
};
class UxDragerClampTest : public UxDragerTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(UxDragerClampTest, ClampLimitsTheTargetButNotTheDisplacement) {
  // The area sits on its parent's origin, so the range is an offset from where it went down;
  // the press is off that origin, which would ignore the drag.
  engine::SceneObject& parent = AddRect("lid", kCenter - Vec2{100, 0}, {10, 10});
  // Re-parented, the area stands at world (200, 600), so a press at kCenter is local (100, 0) and
  // not the origin.
  area->SetParent(&parent, false);
  area->GetTransform().SetLocalPosition({0, 0, 0});
  drager->isClampX = true;
  drager->clampXRange = {-50, 50};
  Press(kCenter);
  Move(kCenter + Vec2{GetParam().drag, 0});
  world.RunFor(0.3f);
  // A drag of 80 rests at 50, the end of the range, while the reported displacement remains 80.
  EXPECT_FLOAT_EQ(Local().x, GetParam().targetX);
  EXPECT_FLOAT_EQ(drager->deltaDragV3.Value().x, GetParam().drag);
}

INSTANTIATE_TEST_SUITE_P(Ranges, UxDragerClampTest,
                         ::testing::Values(ClampCase{80, 50}, ClampCase{-80, -50}, ClampCase{30, 30}),
                         [](const ::testing::TestParamInfo<ClampCase>& p) {
                           // The name states the outcome: equal drag and target read as within the
                           // range, anything else as stopping at the target.
                           const std::string drag = "Drag" + casename::Number(p.param.drag);
                           return p.param.targetX == p.param.drag
                                      ? drag + "WithinTheRange"
                                      : drag + "StopsAt" + casename::Number(p.param.targetX);
                         });

TEST_F(UxDragerTest, NewPressStopsTheFollowTweenWhereItIsAndDragsFromThere) {
  Press(kCenter);
  Move(kCenter + Vec2{200, 0});
  // One short step leaves the tween unfinished on its way from -240 to -240 + 200 = -40, which the
  // two assertions below confirm.
  world.Step(0.05f);
  Release(kCenter + Vec2{200, 0});
  Press(kCenter + Vec2{200, 0});
  const float stopped = Local().x;
  ASSERT_GT(stopped, -240.f);
  ASSERT_LT(stopped, -40.f);
  world.RunFor(0.3f);
  EXPECT_EQ(Local().x, stopped);
  // Tweens are looked up by the name of the moved object, here the area.
  EXPECT_FALSE(Tweens().IsTweening("lidDrag"));

  // The second press was at +200, so this is a drag of 30 from there.
  Move(kCenter + Vec2{230, 0});
  world.RunFor(0.3f);
  EXPECT_NEAR(Local().x, stopped + 30, 1e-3) << "the new down position is where the tween stopped";
}

TEST_F(UxDragerTest, CurrentDragPosIsSilentWhileTheAreaHasNotMoved) {
  std::vector<Vec3> heard;
  // Skip(1) drops the current value handed over on subscribing, leaving only real changes in the
  // list.
  auto sub = drager->currentDragPos.AsObservable().Skip(1).Subscribe([&](const Vec3& v) { heard.push_back(v); });
  Press(kCenter);
  Events();
  // Both moves are queued before a single step, so the begin and the drags fall in the same frame.
  engine::Input::Of(world).PointerMove(kCenter + Vec2{40, 0});
  engine::Input::Of(world).PointerMove(kCenter + Vec2{60, 0});
  world.Step(0.016f);
  ASSERT_EQ(heard.size(), 1u) << "begin drag sets it once; the drags of the same frame find the area unmoved";

  world.Step(0.016f);  // the follow tween's first move
  Move(kCenter + Vec2{70, 0});
  ASSERT_EQ(heard.size(), 2u);
  // When the current position changes, the one before it is kept here; the wheel takes its step
  // from this pair.
  EXPECT_EQ(drager->lastDragPos.Value(), Vec3(-240, -360, 0));
  EXPECT_GT(heard[1].x, -240.f);
}

TEST_F(UxDragerTest, DragAfterReleaseIsIgnored) {
  Press(kCenter);
  Move(kCenter + Vec2{50, 0});
  Release(kCenter + Vec2{50, 0});
  world.RunFor(0.3f);
  const Vec3 rest = Local();
  auto e = At(kCenter + Vec2{150, 0});
  // Called directly to deliver a drag with no press behind it. The displacement must stay at 50
  // rather than become 150.
  drager->OnDrag(e);
  EXPECT_EQ(drager->deltaDragV3.Value(), Vec3(50, 0, 0));
  EXPECT_FALSE(Tweens().IsTweening("lidDrag"));
  world.RunFor(0.3f);
  EXPECT_EQ(Local(), rest);
}

TEST_F(UxDragerTest, PressOnTheOriginOfTheWorkingSpaceIgnoresItsDrags) {
  auto down = At({540, 960});  // the parent's origin
  drager->OnPointerDown(down);
  drager->OnBeginDrag(down);
  auto drag = At({640, 960});
  // The finger is 100 units to the right, yet a down position of zero in the parent's space keeps
  // the displacement at zero.
  drager->OnDrag(drag);
  EXPECT_EQ(drager->deltaDragV3.Value(), Vec3(0));
  EXPECT_FALSE(Tweens().IsTweening("lidDrag"));
}

TEST_F(UxDragerTest, StartInPointDownJumpsToThePointerInTheChosenSpace) {
  drager->isStartInPointDown = true;
  auto down = At({400, 700});
  drager->OnPointerDown(down);
  // 400 - 540 = -140 and 700 - 960 = -260.
  EXPECT_EQ(Local(), Vec3(-140, -260, 0)) << "local: the point in the parent's space";

  drager->isGlobalMove = true;
  auto up = At({400, 700});
  // Ends the first press, so the next one is a new press made with the global setting.
  drager->OnPointerUp(up);
  auto again = At({500, 800});
  drager->OnPointerDown(again);
  EXPECT_EQ(area->GetTransform().Position(), Vec3(500, 800, 0)) << "global: the world point";
}

TEST_F(UxDragerTest, DragTransDefaultsToItsOwnObjectAndCanBeAnother) {
  EXPECT_EQ(drager->dragTrans.Get(), area);
  engine::SceneObject& handle = AddRect("handle", {700, 700}, {10, 10});
  drager->dragTrans = &handle;
  Press(kCenter);
  Move(kCenter + Vec2{0, 50});
  world.RunFor(0.3f);
  // The handle moves by the finger's 50 units from its own place and does not jump to the pointer,
  // while the pressed area stays put.
  EXPECT_EQ(handle.GetTransform().Position(), Vec3(700, 750, 0));
  EXPECT_EQ(area->GetTransform().Position(), Vec3(kCenter, 0));
}

}  // namespace
}  // namespace app
