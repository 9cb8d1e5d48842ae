// Pointer dispatch: raycast order and gating, press/release/click pairing, drag threshold,
// handler lookup up the parents, several pointers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/CaseName.h"
#include "common/UiFixture.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

// Writes "object:event" for every pointer event it hears.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
 public:
  // The log is held by reference and shared by the recorders of a test, so it shows the order of
  // events across objects. It must outlive the component; the fixture owns it.
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  std::vector<PointerEventData> seen;

  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
  void OnDrag(PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("end", e); }

 private:
  void Note(const char* what, const PointerEventData& e) {
    // The pointer number is added only when it is not zero: pointer 0 gives "a:down", pointer 2
    // gives "b:down#2".
    log_.push_back(Name() + ":" + what + (e.pointerId ? "#" + std::to_string(e.pointerId) : ""));
    // The event is stored by value, so tests can look at it as it was when this handler ran. With
    // one recorder and an uncleared log, `seen[i]` belongs to `log[i]`.
    seen.push_back(e);
  }
  std::vector<std::string>& log_;
};

class Refuses : public Component, public HitFilter {
 public:
  bool IsRaycastLocationValid(Vec2 p) const override { return p.x > 540; }
};

class Throws : public Component, public PointerDownHandler {
 public:
  void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
};

class EventSystemTest : public UiFixture {
 protected:
  std::vector<std::string> log;

  // The image makes the object something a pointer can hit, and the recorder on the same object
  // hears the result. Buttons added later lie above earlier siblings, so the order of calls in a
  // test matters.
  Recorder& Button(const std::string& name, Vec2 center, Vec2 size = {200, 200}, SceneObject* parent = nullptr) {
    Image& img = AddImage(name, center, size, parent);
    return img.Owner().AddComponent<Recorder>(log);
  }
  using Lines = std::vector<std::string>;
};

// With the default 200 x 200 size these cover x 200 to 400 and 700 to 900, so the two buttons do
// not overlap.
const Vec2 kA{300, 960}, kB{800, 960};

TEST_F(EventSystemTest, TapGivesDownUpClickOnTheSameObject) {
  Recorder& a = Button("a", kA);
  Tap(kA);
  EXPECT_EQ(log, (Lines{"a:down", "a:up", "a:click"}));
  EXPECT_EQ(a.seen[0].pressedObject, &a.Owner());
  EXPECT_EQ(a.seen[0].hitObject, &a.Owner());
}

TEST_F(EventSystemTest, PressAndReleaseInsideOneFrameStillClick) {
  Button("a", kA);
  Events();
  // Both changes are fed in before a single step. Looking only at the pointer's state at the end
  // of the frame would find it up and miss the tap.
  engine::Input::Of(world).PointerDown(kA);
  engine::Input::Of(world).PointerUp(kA);
  world.Step(0.016f);
  EXPECT_EQ(log, (Lines{"a:down", "a:up", "a:click"}));
}

TEST_F(EventSystemTest, ReleaseOnAnotherObjectGoesUpToThePressedOneWithoutClick) {
  Button("a", kA);
  Button("b", kB);
  Press(kA);
  Release(kB);
  EXPECT_EQ(log, (Lines{"a:down", "a:up"}));
  log.clear();
  Press(kB);
  // This is x 1300, while the button ends at 900. The pressed object still hears its up, so it can
  // leave its pressed state, but there is no click.
  Release(kB + Vec2(500, 0));  // off every object
  EXPECT_EQ(log, (Lines{"b:down", "b:up"}));
}

TEST_F(EventSystemTest, PressOnNothingThenReleaseOnAnObjectGivesNothing) {
  Button("a", kA);
  // The press lands below the button, which spans y 860 to 1060. A release pairs with the object
  // that took the press, and here there was none.
  Press({540, 100});
  Release(kA);
  EXPECT_TRUE(log.empty());
}

struct DragCase {
  float distance;
  bool begins;
};

class DragThresholdTest : public EventSystemTest, public ::testing::WithParamInterface<DragCase> {};

// The release comes at most 11 units from the centre, well inside the button's half size of 100. A
// click is therefore expected even after a drag, and it falls between the up and the end of the
// drag.
TEST_P(DragThresholdTest, DragBeginsOnlyBeyondTheThreshold) {
  Button("a", kA);
  Press(kA);
  Move(kA + Vec2(0, GetParam().distance));
  Release(kA + Vec2(0, GetParam().distance));
  if (GetParam().begins) {
    EXPECT_EQ(log, (Lines{"a:down", "a:begin", "a:drag", "a:up", "a:click", "a:end"}));
  } else {
    EXPECT_EQ(log, (Lines{"a:down", "a:up", "a:click"}));
  }
}

// The middle case sits on the boundary: a move of exactly 10 remains a click, and 11 starts a
// drag.
INSTANTIATE_TEST_SUITE_P(Distances, DragThresholdTest,
                         ::testing::Values(DragCase{9, false}, DragCase{10, false}, DragCase{11, true}),
                         [](const ::testing::TestParamInfo<DragCase>& p) {
                           return "Moved" + casename::Number(p.param.distance) +
                                  (p.param.begins ? "Drags" : "StaysAClick");
                         });

TEST_F(EventSystemTest, DragFollowsEveryMoveWithDeltaAndThresholdIsASetting) {
  Recorder& a = Button("a", kA);
  Events().dragThreshold = 2;
  Press(kA);
  // Three units exceed the lowered threshold of 2, so this one move gives both the begin and the
  // first drag event.
  Move(kA + Vec2(3, 0));
  Move(kA + Vec2(3, 400));  // leaving the object does not stop the drag
  Release(kA + Vec2(3, 400));
  EXPECT_EQ(log, (Lines{"a:down", "a:begin", "a:drag", "a:drag", "a:up", "a:end"}));
  // The recorder has heard down, begin, drag, drag, so index 3 is the second drag. Its delta runs
  // from the previous position, (3, 0) to (3, 400) relative to the press, and not from the press
  // itself.
  const PointerEventData& second = a.seen[3];
  EXPECT_EQ(second.delta, Vec2(0, 400));
  EXPECT_EQ(second.pressPosition, kA);
  EXPECT_TRUE(second.dragging);
  EXPECT_EQ(second.draggedObject, &a.Owner());
  // The pointer is 400 above the centre and the button reaches only 100, so nothing is hit
  // although `draggedObject` is still set. For the same reason the release gives no click.
  EXPECT_EQ(second.hitObject, nullptr);
  // The last event is the end of the drag, and by then the flag has been cleared.
  EXPECT_FALSE(a.seen.back().dragging);
}

TEST_F(EventSystemTest, LaterSiblingAndHigherCanvasAreOnTop) {
  Button("under", kA);
  Button("over", kA);
  Tap(kA);
  EXPECT_EQ(log, (Lines{"over:down", "over:up", "over:click"}));

  log.clear();
  SceneObject& overlay = world.CreateObject("overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 5;
  Button("advert", kA, {200, 200}, &overlay);
  // Moving the overlay to the front of the sibling order takes away any advantage from scene
  // order, so only `sortingOrder` can put it on top.
  overlay.SetAsFirstSibling();
  Button("latest", kA);  // later in scene order, but on the lower canvas
  Tap(kA);
  EXPECT_EQ(log, (Lines{"advert:down", "advert:up", "advert:click"}));
}

TEST_F(EventSystemTest, NonInteractableGroupSilencesItsObjectsAndAbsorbsTheHit) {
  Button("below", kA);
  SceneObject& screen = AddRect("screen", {540, 960}, {1080, 1920});
  auto& group = screen.AddComponent<CanvasGroup>();
  group.interactable = false;
  Button("inside", kA, {200, 200}, &screen);
  Tap(kA);
  // "inside" covers "below" at the same point. An empty log means that the silenced button did not
  // hear the tap and that the hit did not pass on to the one underneath.
  EXPECT_TRUE(log.empty());
  group.interactable = true;
  Tap(kA);
  EXPECT_EQ(log, (Lines{"inside:down", "inside:up", "inside:click"}));
}

TEST_F(EventSystemTest, GroupThatDoesNotBlockRaycastsLetsHitsThrough) {
  Button("below", kA);
  SceneObject& screen = AddRect("screen", {540, 960}, {1080, 1920});
  // Unlike a group that is not interactable, which absorbs the hit, this one is skipped by the
  // raycast, so the button underneath gets the whole tap.
  screen.AddComponent<CanvasGroup>().blocksRaycasts = false;
  Button("inside", kA, {200, 200}, &screen);
  Tap(kA);
  EXPECT_EQ(log, (Lines{"below:down", "below:up", "below:click"}));
}

TEST_F(EventSystemTest, HitFilterRefusalFallsThroughToTheObjectBelow) {
  Button("below", {540, 960});
  Recorder& shaped = Button("shaped", {540, 960});
  shaped.Owner().AddComponent<Refuses>();
  // Both points lie inside both buttons. The filter accepts x above 540, so the tap at 500 goes to
  // "below" and the tap at 580 to "shaped".
  Tap({500, 960});
  Tap({580, 960});
  EXPECT_EQ(log, (Lines{"below:down", "below:up", "below:click", "shaped:down", "shaped:up", "shaped:click"}));
}

TEST_F(EventSystemTest, NonTargetsAndInactiveObjectsAreIgnored) {
  Button("below", kA);
  Recorder& off = Button("off", kA);
  // "off" and "hidden" are both added above "below", so either would take the tap if its image
  // were still a target or its object still active.
  off.Owner().GetComponent<Image>()->raycastTarget = false;
  Recorder& hidden = Button("hidden", kA);
  hidden.Owner().SetActive(false);
  Tap(kA);
  EXPECT_EQ(log, (Lines{"below:down", "below:up", "below:click"}));
}

TEST_F(EventSystemTest, HandlerOnAParentHearsHitsOnItsChildImage) {
  SceneObject& parent = AddRect("parent", kA, {400, 400});
  Recorder& handler = parent.AddComponent<Recorder>(log);
  AddImage("icon", kA, {50, 50}, &parent);
  Tap(kA);
  EXPECT_EQ(log, (Lines{"parent:down", "parent:up", "parent:click"}));
  // The handler is found by walking up from the hit, but the event still names the icon as the
  // object that was hit.
  EXPECT_EQ(handler.seen[0].hitObject->Name(), "icon");
  log.clear();
  // The point is 100 from the centre: inside the parent's half width of 200, outside the icon's
  // 25.
  Tap(kA + Vec2(100, 0));  // the parent itself draws nothing, so it is not hit
  EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, APressIsTakenByAHandlerUpTheParentsOrASwallowingGroupOnly) {
  SceneObject& parent = AddRect("parent", kA, {400, 400});
  parent.AddComponent<Recorder>(log);
  AddImage("icon", kA, {50, 50}, &parent);
  AddImage("plain", kB, {200, 200});
  SceneObject& screen = AddRect("screen", {540, 1600}, {1080, 300});
  // This rectangle spans y 1450 to 1750, clear of the other images, so each query below meets a
  // single arrangement. "greyed" has no handler at all, and it is the group that makes the press
  // count as taken.
  screen.AddComponent<CanvasGroup>().interactable = false;
  AddImage("greyed", {540, 1600}, {200, 200}, &screen);
  EXPECT_TRUE(Events().PressTaken(kA)) << "the parent's handler hears the icon";
  EXPECT_FALSE(Events().PressTaken(kB)) << "a picture with no handler";
  EXPECT_FALSE(Events().PressTaken({540, 300})) << "nothing there";
  EXPECT_TRUE(Events().PressTaken({540, 1600})) << "a non-interactable group swallows it";
  EXPECT_TRUE(log.empty()) << "asking sends nothing";
}

TEST_F(EventSystemTest, TurnedObjectIsHitWhereItDraws) {
  Recorder& lid = Button("lid", kA, {300, 40});
  // Turned by 90 degrees, the 300 x 40 bar reaches 150 up and down but 20 to each side. The tap
  // 120 above the centre is on it and the tap 120 to the right is not.
  lid.GetTransform().SetLocalEulerAngles({0, 0, 90});
  Tap(kA + Vec2(0, 120));
  Tap(kA + Vec2(120, 0));
  EXPECT_EQ(log, (Lines{"lid:down", "lid:up", "lid:click"}));
}

TEST_F(EventSystemTest, PointersAreTrackedSeparately) {
  Button("a", kA);
  Button("b", kB);
  Press(kA, 1);
  Press(kB, 2);
  // Fifty units is past the drag threshold for pointer 2 but still on its button, so it gets both
  // a drag and a click. Pointer 1 has not moved, and its events show no drag.
  Move(kB + Vec2(0, 50), 2);
  Release(kA, 1);
  Release(kB + Vec2(0, 50), 2);
  EXPECT_EQ(log, (Lines{"a:down#1", "b:down#2", "b:begin#2", "b:drag#2", "a:up#1", "a:click#1", "b:up#2", "b:click#2",
                        "b:end#2"}));
  EXPECT_FALSE(Events().IsPointerDown(1));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndOthersStillHear) {
  Recorder& a = Button("a", kA);
  a.Owner().AddComponent<Throws>();
  // The capture has to exist before the tap, because the error is logged while the press is being
  // dispatched. The message names the object and carries the exception's text.
  LogCapture capture;
  Tap(kA);
  EXPECT_EQ(log, (Lines{"a:down", "a:up", "a:click"}));
  EXPECT_TRUE(capture.Has(LogLevel::Error, "pointer handler on a failed: boom"));
}

TEST_F(EventSystemTest, ObjectDestroyedWhilePressedGetsNothingMore) {
  Recorder& a = Button("a", kA);
  Press(kA);
  // `a` must not be used after this. The check reads `log`, which belongs to the fixture and
  // survives the component.
  a.Owner().Destroy();
  world.Step(0.016f);
  Release(kA);
  EXPECT_EQ(log, (Lines{"a:down"}));
}

}  // namespace
}  // namespace engine::test
