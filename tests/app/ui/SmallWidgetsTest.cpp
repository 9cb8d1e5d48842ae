// The frame-rate label and the animation-event relay.
#include "app/ui/UxAnimatorEvent.h"
#include "app/ui/Uxfps.h"
#include "common/UiWorld.h"

namespace app {
namespace {

using SmallWidgetsTest = test::UiWorld;

// Drives two small components on a fixed clock and checks what they give out: the label by its
// text after a counted number of steps, the relay by the names a subscriber hears, in order.
TEST_F(SmallWidgetsTest, FpsLabelIsBlankForAQuarterSecondThenShowsTheSteadyRate) {
  engine::SceneObject& o = AddRect("fps", {100, 1800}, {200, 80}).Owner();
  auto& label = o.AddComponent<engine::Text>();
  label.text = "old";
  o.AddComponent<Uxfps>();
  // 14 steps of 1/60 s reach 0.233 s, just short of the quarter second; the next 2 reach 0.267 s,
  // just past it.
  for (int i = 0; i < 14; ++i) world.Step(1.f / 60.f);
  EXPECT_EQ(label.text, "");
  for (int i = 0; i < 2; ++i) world.Step(1.f / 60.f);
  EXPECT_EQ(label.text, "60");
  for (int i = 0; i < 120; ++i) world.Step(1.f / 30.f);
  EXPECT_EQ(label.text, "30");
}

TEST_F(SmallWidgetsTest, AnimationEventsArePublishedByName) {
  auto& relay = world.CreateObject("relay", canvas).AddComponent<UxAnimatorEvent>();
  std::vector<std::string> heard;
  rx::Subscription s = UxAnimatorEvent::eventAnima().Subscribe([&](const std::string& n) { heard.push_back(n); });
  relay.SendEvent("open");
  relay.SendEvent("close");
  EXPECT_EQ(heard, (std::vector<std::string>{"open", "close"}));
}

}  // namespace
}  // namespace app
