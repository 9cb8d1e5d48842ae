// The pad: animated and instant slides, the visibility of the panel object, the sounds, and
// a show that interrupts a show.
#include "app/core/UxSound.h"
#include "app/ui/UxPad.h"
#include "common/UiWorld.h"

namespace app {
namespace {

// The pad sits on one object and moves the panel of another, which the constructor links to it.
// The tests call OnEnableInScene, then BtnShow or BtnHide, let the world run and read the panel's
// height and activity next to the pad's two flags. On a show isShow is already true when the slide
// starts, while isOpen changes only when a slide ends.
class UxPadTest : public test::UiWorld {
 protected:
  engine::RectTransform& panel = AddRect("panel", {540, 960}, {800, 600});
  UxPad& pad = world.CreateObject("pad", canvas).AddComponent<UxPad>();

  UxPadTest() {
    // The fields are filled after the component was added, so the tests call OnEnableInScene
    // themselves once the setup is complete.
    pad.padRect = &panel;
    pad.showType = 1;
    pad.hideType = 1;
    pad.showV3 = {0, 0, 0};
    pad.hideV3 = {0, -1500, 0};
  }
  bool PanelVisible() const { return panel.Owner().ActiveSelf(); }
  float PanelY() const { return panel.AnchoredPosition().y; }
};

TEST_F(UxPadTest, AnimatedShowSlidesInWithItsSoundThenTheSameCallSlidesItOut) {
  pad.OnEnableInScene();
  EXPECT_FALSE(PanelVisible());
  EXPECT_FLOAT_EQ(PanelY(), -1500);

  pad.BtnShow(-1);
  EXPECT_TRUE(UxSound::IsPlaying("popupOpen"));
  EXPECT_TRUE(PanelVisible()) << "visible at the start of the slide";
  EXPECT_TRUE(pad.isShow.Value());
  // The strict bounds on both sides only ask for a panel on its way, so they hold whatever the
  // easing; after 0.35 s in all the slide has ended.
  world.RunFor(0.15f);
  EXPECT_GT(PanelY(), -1500);
  EXPECT_LT(PanelY(), 0);
  EXPECT_FALSE(pad.isOpen.Value()) << "still opening";
  world.RunFor(0.2f);
  EXPECT_FLOAT_EQ(PanelY(), 0);
  EXPECT_TRUE(pad.isOpen.Value());

  pad.BtnShow(1);  // an animated show of an open pad closes it
  world.RunFor(0.15f);
  EXPECT_TRUE(PanelVisible());
  EXPECT_TRUE(pad.isOpen.Value()) << "open until the slide out ends";
  world.RunFor(0.2f);
  EXPECT_FLOAT_EQ(PanelY(), -1500);
  EXPECT_FALSE(pad.isOpen.Value());
  EXPECT_FALSE(pad.isShow.Value());
  EXPECT_FALSE(PanelVisible()) << "hidden at the end of the slide";
}

TEST_F(UxPadTest, ShowWhileOpeningRestartsTheSlideAndOpensOnlyAtItsEnd) {
  pad.OnEnableInScene();
  pad.BtnShow(1);
  world.RunFor(0.1f);
  const float midway = PanelY();
  // isShow is already true here but isOpen is not, so this call slides on upwards instead of
  // closing the pad.
  pad.BtnShow(1);
  EXPECT_FALSE(pad.isOpen.Value());
  world.RunFor(0.25f);  // the first slide would have ended by now
  EXPECT_FALSE(pad.isOpen.Value());
  EXPECT_GT(PanelY(), midway);
  world.RunFor(0.1f);
  EXPECT_TRUE(pad.isOpen.Value());
  EXPECT_FLOAT_EQ(PanelY(), 0);
}

TEST_F(UxPadTest, InstantKindsJumpAndAnUnknownKindOnlyPlaysItsSound) {
  pad.isShowOnEnable = true;
  pad.OnEnableInScene();
  // No time has run since the enable, so the pad opened by a jump although showType is 1.
  EXPECT_TRUE(pad.isOpen.Value());
  EXPECT_TRUE(PanelVisible());
  EXPECT_FLOAT_EQ(PanelY(), 0);

  pad.BtnHide(2);
  EXPECT_TRUE(UxSound::IsPlaying("popupClose"));
  // Half a second is longer than an animated slide needs, so a hide started by kind 2 would show
  // in the checks below.
  world.RunFor(0.5f);
  EXPECT_TRUE(pad.isOpen.Value());
  EXPECT_TRUE(pad.isShow.Value());
  EXPECT_FLOAT_EQ(PanelY(), 0);

  pad.BtnHide(0);
  EXPECT_FALSE(pad.isOpen.Value());
  EXPECT_FALSE(PanelVisible());
  EXPECT_FLOAT_EQ(PanelY(), -1500);
}

}  // namespace
}  // namespace app
