// The drag area's pointer handlers, its two timers and the follow tweens.
#include "app/lighter/UxDrager.h"

#include <glm/geometric.hpp>

#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr std::string_view kCrtDown = "CrtDown";
constexpr std::string_view kCrtDrag = "CrtDrag";

// The lower bound is tested first, so even a reversed range has a defined result: 3 in (5, 0)
// gives 5. The default range (0, 0) pins the value to 0, so switching a clamp on needs its range
// set too.
float ClampTo(float v, Vec2 range) {
  if (v < range.x) return range.x;
  if (v > range.y) return range.y;
  return v;
}
}  // namespace

void UxDrager::OnCreate() {
  if (!dragTrans) dragTrans = &Owner();
}

engine::Transform& UxDrager::DragTransform() const {
  engine::SceneObject* target = dragTrans.Get();
  return target ? target->GetTransform() : GetTransform();
}

Vec3 UxDrager::DragPosition() const {
  const engine::Transform& t = DragTransform();
  return isGlobalMove ? t.Position() : t.LocalPosition();
}

void UxDrager::SetDragPosition(Vec3 p) {
  engine::Transform& t = DragTransform();
  if (isGlobalMove)
    t.SetPosition(p);
  else
    t.SetLocalPosition(p);
}

Vec3 UxDrager::ParentLocalPoint(Vec2 screen) const {
  const Vec3 world = GetWorld().ScreenToWorldPoint({screen.x, screen.y, 0});
  const engine::Transform* parent = DragTransform().Parent();
  return parent ? parent->InverseTransformPoint(world) : world;
}

Vec3 UxDrager::PointerPoint(Vec2 screen) const {
  return isGlobalMove ? GetWorld().ScreenToWorldPoint({screen.x, screen.y, 0}) : ParentLocalPoint(screen);
}

// The optional jump to the finger comes before the start position is read, so OnDrag measures from
// where the transform stands after the jump.
void UxDrager::OnPointerDown(engine::PointerEventData& e) {
  const Vec3 p = PointerPoint(e.position);
  pointDownV3 = p;
  if (isStartInPointDown) SetDragPosition(p);
  transformDownPosition = mouseOldPosition = mousePosition = DragPosition();
  // Ends the follow tweens left from the previous drag, which would otherwise go on pulling the
  // transform. They are found by this object's name, the id Follow gives them.
  GetWorld().Service<tween::TweenManager>().Kill(Name(), false);
  deltaDragV3.SetValue(Vec3{0});
  rangeDrag.SetValue(0);
  timeDrag.SetValue(0);
  timeDown.SetValue(0);
  // Has to be true before CrtDown starts, since that routine loops only while it is.
  isDown.SetValue(true);
  isUp.SetValue(false);
  StartRoutine(std::string(kCrtDown), CrtDown());
}

// Both positions get the same value, the last one first, so a subscriber subtracting them, as
// RoundSpin does, sees a zero step rather than the jump from the previous drag's end.
void UxDrager::OnBeginDrag(engine::PointerEventData&) {
  StartRoutine(std::string(kCrtDrag), CrtDrag());
  const Vec3 p = DragPosition();
  lastDragPos.SetValue(p);
  currentDragPos.SetValue(p);
}

void UxDrager::Follow(int axis, float target) {
  engine::Transform& t = DragTransform();
  tween::TweenHandle h =
      axis == 0 ? (isGlobalMove ? tween::PositionX(t, target, timeMove) : tween::LocalX(t, target, timeMove))
                : (isGlobalMove ? tween::PositionY(t, target, timeMove) : tween::LocalY(t, target, timeMove));
  h.SetId(Name()).SetUpdate(true);
}

void UxDrager::OnDrag(engine::PointerEventData& e) {
  const Vec3 p = PointerPoint(e.position);
  pointsV3 = p;
  // No press recorded: the drag outlived its release, or the press sat on the origin.
  if (glm::dot(pointDownV3, pointDownV3) < 1e-10f) return;
  // The transform keeps its offset from the finger: pressed at 40 with the transform at 100, a
  // finger at 55 gives target 115, or 110 with a clamp range of (0, 110).
  if (isMoveX) {
    const float x = p.x + transformDownPosition.x - pointDownV3.x;
    Follow(0, isClampX ? ClampTo(x, clampXRange) : x);
  }
  if (isMoveY) {
    const float y = p.y + transformDownPosition.y - pointDownV3.y;
    Follow(1, isClampY ? ClampTo(y, clampYRange) : y);
  }
  // The start position cancels out, leaving the finger's own travel since the press, whatever the
  // clamps or disabled axes do to the transform. A travel of (3, 4) gives a rangeDrag of 5.
  const Vec3 delta = (p + transformDownPosition - pointDownV3) - transformDownPosition;
  deltaDragV3.SetValue(delta);
  rangeDrag.SetValue(glm::length(Vec2{delta.x, delta.y}));
  // Must be set before currentDragPos, whose subscribers read lastDragPos to get the step: going
  // from y 20 to y 8 gives them -12.
  lastDragPos.SetValue(currentDragPos.Value());
  // The follow tweens first move next frame, so this is still where the last ones left it.
  currentDragPos.SetValue(DragPosition());
}

// Zeroing the press point makes OnDrag ignore drag events that arrive after the release, and
// clearing isDown also ends the CrtDrag loop at its next pass.
void UxDrager::OnPointerUp(engine::PointerEventData&) {
  pointsV3 = pointDownV3 = Vec3{0};
  isDown.SetValue(false);
  isUp.SetValue(true);
  StopRoutine(kCrtDown);
}

void UxDrager::OnEndDrag(engine::PointerEventData&) { StopRoutine(kCrtDrag); }

// The old sample is saved before the new one is read, so the two mouse fields hold consecutive
// pointer positions.
engine::Routine UxDrager::CrtDown() {
  timeDown.SetValue(0);
  while (isDown.Value()) {
    timeDown.SetValue(timeDown.Value() + GetWorld().GetClock().deltaTime);
    mouseOldPosition = mousePosition;
    mousePosition = ParentLocalPoint(engine::Input::Of(GetWorld()).PointerPosition());
    co_await engine::Wait(0.01f);
  }
}

// Tests isDown, not the drag itself, so the count also stops if the release comes without an
// end-drag event.
engine::Routine UxDrager::CrtDrag() {
  timeDrag.SetValue(0);
  while (isDown.Value()) {
    timeDrag.SetValue(timeDrag.Value() + GetWorld().GetClock().deltaTime);
    co_await engine::Wait(0.01f);
  }
}

void UxDrager::Describe(engine::Inspector& out) const {
  out.Add("isDown", isDown.Value());
  out.Add("currentDragPos", currentDragPos.Value());
  out.Add("rangeDrag", rangeDrag.Value());
}

}  // namespace app
