// The toast: hiding at start, a message replacing another, the game-time wait before the
// real-time fade-out, and the missing toast.
#include "app/ui/UxToast.h"
#include "common/UiWorld.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace app {
namespace {

// The fixture builds the toast object, its canvas group and a label below it, then lets one frame
// run, in which the toast hides itself. The static Show activates it, writes the text and starts
// from alpha 0: a fade-in, a wait of one second from the call, then a fade-out. The tests step the
// clock through these phases and read alpha and the object's activity.
class UxToastTest : public test::UiWorld {
 protected:
  engine::SceneObject& toastObj = AddRect("toast", {540, 300}, {900, 150}).Owner();
  engine::CanvasGroup& group = toastObj.AddComponent<engine::CanvasGroup>();
  engine::Text& label = AddRect("label", {540, 300}, {900, 150}, &toastObj).Owner().AddComponent<engine::Text>();

  UxToastTest() {
    // The component is added last and gets no references from the test; it finds the group and the
    // label on its own.
    toastObj.AddComponent<UxToast>();
    world.Step(0.01f);  // the toast's first frame
  }
};

TEST_F(UxToastTest, HidesItselfAtStartUntilAMessageComes) {
  EXPECT_FALSE(toastObj.ActiveSelf());
  UxToast::Show("hello");
  EXPECT_TRUE(toastObj.ActiveSelf());
  EXPECT_EQ(label.text, "hello");
  EXPECT_FLOAT_EQ(group.alpha, 0);
  world.RunFor(0.25f);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  // This is 1.45 s after the message, past both the wait and the fade-out.
  world.RunFor(1.2f);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_TRUE(toastObj.ActiveSelf()) << "stays active at alpha 0";
}

TEST_F(UxToastTest, ASecondMessageReplacesTheFirstAndOnlyItsFadeOutRuns) {
  UxToast::Show("first");
  Frames(50);
  UxToast::Show("second");
  EXPECT_EQ(label.text, "second");
  EXPECT_FLOAT_EQ(group.alpha, 0) << "restarts from 0";
  Frames(60);  // 1.1 s after the first message: its fade-out would be under way
  EXPECT_FLOAT_EQ(group.alpha, 1);
  // 60 and 39 frames make 0.99 s, one frame short of the wait; the next three frames carry it past
  // 1.0 s.
  Frames(39);
  EXPECT_FLOAT_EQ(group.alpha, 1) << "0.99 s after the second message";
  Frames(3);
  EXPECT_LT(group.alpha, 1) << "fading out 1.0 s after the second message";
  Frames(25);
  EXPECT_FLOAT_EQ(group.alpha, 0);
}

TEST_F(UxToastTest, AtTimeScaleZeroItFadesInButItsFadeOutWaitsForTheGameToResume) {
  world.GetClock().timeScale = 0;
  UxToast::Show("paused");
  world.RunFor(0.3f);
  EXPECT_FLOAT_EQ(group.alpha, 1) << "the fade-in runs in real time";
  world.RunFor(5.f);
  EXPECT_FLOAT_EQ(group.alpha, 1) << "the wait runs in game time";
  world.GetClock().timeScale = 1;
  // The 5.3 s spent paused count for nothing, so 0.95 s of game time is still short of the
  // one-second wait.
  world.RunFor(0.95f);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  world.RunFor(0.3f);
  EXPECT_FLOAT_EQ(group.alpha, 0);
}

TEST_F(UxToastTest, HidingTheToastDropsThePendingFadeOut) {
  UxToast::Show("bye");
  world.RunFor(0.5f);
  // The message is half a second old here, so its fade-out is still pending; reactivation does not
  // start it again.
  toastObj.SetActive(false);
  toastObj.SetActive(true);
  world.RunFor(2.f);
  EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST(UxToastMissing, ShowWithoutAToastLogsAndDoesNothing) {
  // A separate world without the fixture's toast leaves the template's toast as the only one, and
  // Show does not accept that one.
  engine::World world;
  engine::SceneObject& onTemplate = world.CreateRoot("template", nullptr);
  onTemplate.AddComponent<UxToast>();
  engine::LogCapture log;
  UxToast::Show("lost");
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Не могу найти toast")) << "templates do not count";
}

}  // namespace
}  // namespace app
