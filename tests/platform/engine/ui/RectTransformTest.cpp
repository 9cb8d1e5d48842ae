// Anchors, pivot, anchored position and world corners of rect transforms.
#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

// Checks layout arithmetic in canvas units with y pointing up. The canvas is 1080 x 1920 with its
// origin at its centre, (540, 960), so local coordinates run from -540 to 540 and -960 to 960. The
// tests give a rect its anchors, pivot and size, place it, then read back the position, the local
// rect around the pivot and the world corners. Anchors come before SetAnchoredPosition, because
// changing them later leaves the object where it is.
class RectTransformTest : public UiFixture {};

void ExpectRect(const Rect& r, Rect want) {
  EXPECT_FLOAT_EQ(r.x, want.x);
  EXPECT_FLOAT_EQ(r.y, want.y);
  EXPECT_FLOAT_EQ(r.w, want.w);
  EXPECT_FLOAT_EQ(r.h, want.h);
}

// The look-ups that tell a final class by its mark find exactly what a dynamic_cast finds, on
// objects holding several kinds, two of one kind, and none.
TEST_F(RectTransformTest, ComponentLookUpsFindWhatADynamicCastFinds) {
  SceneObject& mixed = world.CreateObject("mixed", canvas);
  mixed.AddComponent<RectTransform>();
  mixed.AddComponent<Image>();
  mixed.AddComponent<CanvasGroup>();
  mixed.AddComponent<CanvasGroup>();
  SceneObject& bare = world.CreateObject("bare", canvas);
  bare.AddComponent<Image>();
  // Comparing pointers covers misses too: where the cast yields null, ComponentAs must yield null
  // as well.
  for (SceneObject* o : {&mixed, &bare, canvas}) {
    for (const auto& c : o->Components()) {
      EXPECT_EQ(ComponentAs<RectTransform>(c.get()), dynamic_cast<RectTransform*>(c.get())) << o->Name();
      EXPECT_EQ(ComponentAs<const CanvasGroup>(c.get()), dynamic_cast<const CanvasGroup*>(c.get())) << o->Name();
      EXPECT_EQ(ComponentAs<Canvas>(c.get()), dynamic_cast<Canvas*>(c.get())) << o->Name();
      EXPECT_EQ(ComponentAs<Graphic>(c.get()), dynamic_cast<Graphic*>(c.get())) << o->Name();
    }
  }
  EXPECT_EQ(mixed.GetComponents<CanvasGroup>().size(), 2u);
  EXPECT_EQ(mixed.GetComponent<CanvasGroup>(), mixed.GetComponents<CanvasGroup>().front());
  EXPECT_EQ(bare.GetComponent<RectTransform>(), nullptr);
  EXPECT_NE(mixed.GetComponent<RectTransform>(), nullptr);
  EXPECT_EQ(canvas->GetComponentInChildren<CanvasGroup>(), mixed.GetComponent<CanvasGroup>());
}

TEST_F(RectTransformTest, CanvasSpansTheReferenceCanvasCentredOnIt) {
  const Vec3 pos = canvas->GetTransform().Position();
  EXPECT_EQ(pos, Vec3(540, 960, 0));
  ExpectRect(*LocalRectOf(*canvas), {-540, -960, 1080, 1920});
}

TEST_F(RectTransformTest, CanvasBuiltInABuildScopeIsPlacedBeforeItsChildren) {
  SceneObject* child = nullptr;
  {
    // The child is placed while the scope is open and read after it closes. A canvas moved to
    // (540, 960) only afterwards would carry the child from (100, 200) to (640, 1160).
    World::BuildScope scope(world);
    SceneObject& root = world.CreateObject("screen");
    root.AddComponent<Canvas>();
    child = &world.CreateObject("child", &root);
    child->AddComponent<RectTransform>();
    child->GetTransform().SetPosition({100, 200, 0});
  }
  EXPECT_EQ(child->GetTransform().Position(), Vec3(100, 200, 0));
  EXPECT_EQ(child->GetComponent<RectTransform>()->AnchoredPosition(), Vec2(-440, -760));
}

TEST_F(RectTransformTest, PointAnchorPlacesPivotAtAnchorPlusAnchoredPosition) {
  SceneObject& o = world.CreateObject("o", canvas);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 1};  // top-left corner of the canvas
  rt.pivot = {0, 1};
  rt.sizeDelta = {200, 100};
  rt.SetAnchoredPosition({10, -20});
  // The top-left anchor is (0, 1920), so the pivot lands at (0 + 10, 1920 - 20). With the pivot at
  // the top-left, the local rect hangs below it, from y = -100 to 0.
  EXPECT_EQ(o.GetTransform().Position(), Vec3(10, 1900, 0));
  ExpectRect(rt.LocalRect(), {0, -100, 200, 100});
  const auto c = rt.WorldCorners();  // bottom-left, top-left, top-right, bottom-right
  EXPECT_EQ(c[0], Vec3(10, 1800, 0));
  EXPECT_EQ(c[1], Vec3(10, 1900, 0));
  EXPECT_EQ(c[2], Vec3(210, 1900, 0));
  EXPECT_EQ(c[3], Vec3(210, 1800, 0));
}

TEST_F(RectTransformTest, AnchoredPositionFollowsTheTransform) {
  SceneObject& o = world.CreateObject("o", canvas);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {1, 0};
  o.GetTransform().SetPosition({1000, 50, 0});
  // Anchored position is the object's position less the anchor point: 1000 - 1080 = -80 and 50 - 0
  // = 50. The centre anchor below gives 1000 - 540 = 460 and 50 - 960 = -910.
  EXPECT_EQ(rt.AnchoredPosition(), Vec2(-80, 50));
  // Anchors changed afterwards move the anchor reference, not the object.
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  EXPECT_EQ(rt.AnchoredPosition(), Vec2(460, -910));
  EXPECT_EQ(o.GetTransform().Position(), Vec3(1000, 50, 0));
}

TEST_F(RectTransformTest, StretchedAnchorsSizeFromTheParentPlusSizeDelta) {
  SceneObject& o = world.CreateObject("o", canvas);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0.5f};
  rt.sizeDelta = {-40, -20};  // 20 in from each side, 10 from top and bottom
  rt.pivot = {0.5f, 0};
  rt.SetAnchoredPosition({0, 10});
  // The anchors span 1080 x 960, and sizeDelta makes that 1040 x 940. The pivot's point in the
  // span is (540, 0), raised by 10; half the width to its left is x = 20.
  ExpectRect(rt.LocalRect(), {-520, 0, 1040, 940});
  EXPECT_EQ(rt.WorldCorners()[0], Vec3(20, 10, 0));
  EXPECT_EQ(rt.WorldCorners()[2], Vec3(1060, 950, 0));
}

TEST_F(RectTransformTest, NestedRectsLayOutAgainstTheParentRect) {
  SceneObject& panel = AddRect("panel", {540, 960}, {400, 300});
  SceneObject& child = world.CreateObject("child", &panel);
  auto& rt = child.AddComponent<RectTransform>();
  rt.Stretch();
  ExpectRect(rt.LocalRect(), {-200, -150, 400, 300});
  EXPECT_EQ(rt.WorldCorners()[0], Vec3(340, 810, 0));

  SceneObject& corner = world.CreateObject("corner", &panel);
  auto& crt = corner.AddComponent<RectTransform>();
  crt.anchorMin = crt.anchorMax = {1, 1};
  crt.pivot = {1, 1};
  crt.sizeDelta = {50, 50};
  crt.SetAnchoredPosition({0, 0});
  // The panel's top-right corner is (540 + 200, 960 + 150). Moving the panel 60 to the right takes
  // this corner to x = 800.
  EXPECT_EQ(crt.WorldCorners()[2], Vec3(740, 1110, 0));
  // Moving the parent carries the child; its anchored position stays.
  panel.GetTransform().SetPosition({600, 960, 0});
  EXPECT_EQ(crt.WorldCorners()[2], Vec3(800, 1110, 0));
  EXPECT_EQ(crt.AnchoredPosition(), Vec2(0, 0));
}

TEST_F(RectTransformTest, CornersAndHitsFollowRotationAndScale) {
  SceneObject& o = AddRect("o", {500, 500}, {100, 40});
  o.GetTransform().SetLocalEulerAngles({0, 0, 90});
  o.GetTransform().SetLocalScale({2, 1, 1});
  auto* rt = o.GetComponent<RectTransform>();
  // 200 x 40 after scale, then turned upright: 40 wide, 200 tall.
  const auto c = rt->WorldCorners();
  // The bottom-left offset (-50, -20) scales to (-100, -20), and a quarter turn counter-clockwise
  // makes it (20, -100) from the centre.
  EXPECT_NEAR(c[0].x, 520, 1e-3);
  EXPECT_NEAR(c[0].y, 400, 1e-3);
  // A point 90 above the centre lies along the scaled width, inside its half of 100; one 90 to the
  // right lies across the height, outside its half of 20.
  EXPECT_TRUE(rt->ContainsCanvasPoint({500, 590}));
  EXPECT_FALSE(rt->ContainsCanvasPoint({590, 500}));
}

}  // namespace
}  // namespace engine::test
