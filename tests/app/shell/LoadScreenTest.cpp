// The loading panel on an exact clock: the splash's bar and end, the game clock standing still
// at time scale 0, and a scene switch that comes in at the later of the scene's load and the
// bar's end, never before the bar is full.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/shell/LoadScreen.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/RectTransform.h"

namespace app {
namespace {

using engine::World;

// Drives a LoadScreen by stepping a World a hundredth of a second at a time, so fill amounts and
// end times can be worked out by hand. The fixture hands a filled image to the screen as its bar
// and leaves the panel inactive; a test then calls Load, advances the world and reads the bar, the
// panel and the active scene. A switch to the registered scene removes the panel with the old one,
// so neither the screen nor the image may be read after it.
constexpr float kLoadStep = 0.01f;

class LoadScreenTest : public ::testing::Test {
 protected:
  LoadScreenTest() {
    engine::SceneObject& panel = world.CreateObject("loadScreen");
    engine::SceneObject& bar = world.CreateObject("bar", &panel);
    bar.AddComponent<engine::RectTransform>();
    image = &bar.AddComponent<engine::Image>();
    image->type = engine::Image::Type::Filled;
    screen = &panel.AddComponent<LoadScreen>();
    screen->loadProgressImage = image;
    panel.SetActive(false);
    // This step is spent before a test calls Load, so the clock already reads 0.01 by then; the
    // switch test adds it to its expected time.
    world.Step(kLoadStep);
  }

  void RegisterNext(float loadSeconds) {
    world.RegisterScene(
        "next", [](World& w) { w.CreateObject("nextRoot"); }, loadSeconds);
  }
  bool Switched() { return world.ActiveScene().Name() == "next"; }
  bool PanelShown() const { return screen->Owner().ActiveSelf(); }

  World world;
  engine::Image* image = nullptr;
  LoadScreen* screen = nullptr;
};

TEST(LoadScreenInst, FindsTheInactivePanelAndSkipsTemplates) {
  World world;
  world.RegisterTemplate("panelTemplate", [](World& w, engine::SceneObject* parent) -> engine::SceneObject& {
    engine::SceneObject& o = w.CreateObject("template", parent);
    o.AddComponent<LoadScreen>();
    return o;
  });
  engine::SceneObject& panel = world.CreateObject("loadScreen");
  auto& screen = panel.AddComponent<LoadScreen>();
  // Hidden is the panel's state between loads, so Inst has to look at inactive objects too.
  panel.SetActive(false);
  EXPECT_EQ(LoadScreen::Inst(), &screen);
}

TEST_F(LoadScreenTest, SplashFillsTheBarLinearlyAndEndsOnTime) {
  RegisterNext(0);
  screen->Load("", 3);
  EXPECT_TRUE(PanelShown());
  EXPECT_FLOAT_EQ(image->fillAmount, 0);
  EXPECT_FALSE(screen->isCanLoad);
  // Half of 3 s gives 0.5, and 2.7 s in all gives 0.9; the 0.01 margin is 0.03 s, or three steps.
  world.RunFor(1.5f, kLoadStep);
  EXPECT_NEAR(image->fillAmount, 0.5f, 0.01f);
  world.RunFor(1.2f, kLoadStep);
  EXPECT_NEAR(image->fillAmount, 0.9f, 0.01f);
  EXPECT_TRUE(PanelShown());
  // Brings the total to 2.99 s, one step short; the next call takes it to 3.01.
  world.RunFor(0.29f, kLoadStep);
  EXPECT_TRUE(PanelShown()) << "gone before its 3 s";
  world.RunFor(0.02f, kLoadStep);
  EXPECT_FALSE(PanelShown());
  EXPECT_FLOAT_EQ(image->fillAmount, 1);
  EXPECT_TRUE(screen->isCanLoad);
  EXPECT_EQ(screen->RunningLoad(), nullptr);
  EXPECT_EQ(world.ActiveScene().Name(), "main");
}

TEST_F(LoadScreenTest, SplashStandsStillAtTimeScaleZero) {
  screen->Load("", 1);
  world.RunFor(0.5f, kLoadStep);
  const float held = image->fillAmount;
  // Stops at 0.5 s of 1. The five seconds that follow must not count, so 0.45 more makes 0.95 with
  // the panel still up, and 0.1 more makes 1.05.
  world.GetClock().timeScale = 0;
  world.RunFor(5, kLoadStep);
  EXPECT_FLOAT_EQ(image->fillAmount, held);
  EXPECT_TRUE(PanelShown());
  world.GetClock().timeScale = 1;
  world.RunFor(0.45f, kLoadStep);
  EXPECT_TRUE(PanelShown());
  world.RunFor(0.1f, kLoadStep);
  EXPECT_FALSE(PanelShown());
}

TEST_F(LoadScreenTest, TheSplashRunsWhateverEndActionItHoldsAtTheEnd) {
  screen->Load("", 0.5f);
  int replaced = 0;
  // Swapped while the splash runs: at its end this counter is called in place of the action that
  // hides the panel.
  screen->endLoadingAction = [&replaced] { ++replaced; };
  world.RunFor(0.6f, kLoadStep);
  EXPECT_EQ(replaced, 1);
  EXPECT_TRUE(PanelShown()) << "the replaced action left the panel up";
}

TEST_F(LoadScreenTest, ALoadAgainStartsAfreshAndTheOldEndDoesNotCutItShort) {
  screen->Load("", 1);
  world.RunFor(0.8f, kLoadStep);
  // Comes 0.8 s into the first load. After 0.5 s more the first load's end at 1.0 has passed, yet
  // the bar must stand at half of the second, which ends at 1.8.
  screen->Load("", 1);
  EXPECT_FLOAT_EQ(image->fillAmount, 0);
  world.RunFor(0.5f, kLoadStep);
  EXPECT_TRUE(PanelShown());
  EXPECT_NEAR(image->fillAmount, 0.5f, 0.02f);
  world.RunFor(0.6f, kLoadStep);
  EXPECT_FALSE(PanelShown());
}

struct SwitchCase {
  const char* name;
  float loadSeconds;
  float barSeconds;
};

class LoadScreenSwitch : public LoadScreenTest, public ::testing::WithParamInterface<SwitchCase> {};

// The new scene comes in at the later of its load and the bar's end; until then the load
// waits at 0.9 with its activation held exactly while the bar is not full.
TEST_P(LoadScreenSwitch, SceneComesInOnlyOnceBothTheLoadAndTheBarAreDone) {
  const SwitchCase c = GetParam();
  RegisterNext(c.loadSeconds);
  screen->Load("next", c.barSeconds);
  EXPECT_EQ(screen->RunningLoad(), nullptr) << "the load starts a frame later";
  std::optional<double> switchedAt;
  bool heldAtNinety = false;
  // A thousand steps are 10 s, well past the slowest case at 4 s, so a switch that never comes
  // ends in a failure and not a hang.
  for (int i = 0; i < 1000 && !switchedAt; ++i) {
    // Read before the step, because a step that switches takes the image and the screen with it.
    const float fillBefore = image->fillAmount;
    const bool canLoadBefore = screen->isCanLoad;
    world.Step(kLoadStep);
    if (Switched()) {
      switchedAt = world.GetClock().time;
      EXPECT_FLOAT_EQ(fillBefore, 1) << "switched before the bar was full";
      EXPECT_TRUE(canLoadBefore);
      break;
    }
    const auto& load = screen->RunningLoad();
    if (!load) continue;
    EXPECT_FALSE(load->isDone);
    EXPECT_LE(load->progress, 0.9f);
    if (load->progress >= 0.9f && !screen->isCanLoad) {
      heldAtNinety = true;
      EXPECT_FALSE(load->allowSceneActivation);
    }
  }
  ASSERT_TRUE(switchedAt) << "never switched";
  // The 0.5 s load under a 2 s bar gives 2.01, the 4 s load 4.01. The margin of four steps leaves
  // room for the load starting a frame late.
  const double expected = std::max(c.loadSeconds, c.barSeconds);
  EXPECT_NEAR(*switchedAt, 0.01 + expected, 0.04);
  // With a 4 s load and a 0.5 s bar, the bar is full long before the load nears 0.9, so no hold is
  // seen.
  EXPECT_EQ(heldAtNinety, c.loadSeconds < c.barSeconds);
  ASSERT_EQ(world.ActiveScene().Roots().size(), 1u);
  EXPECT_EQ(world.ActiveScene().Roots()[0]->Name(), "nextRoot") << "the panel went with the old scene";
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadScreenSwitch,
                         ::testing::Values(SwitchCase{"SceneFasterThanBar", 0.5f, 2},
                                           SwitchCase{"SceneSlowerThanBar", 4, 0.5f}, SwitchCase{"InstantScene", 0, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LoadScreenTest, SwitchWaitsWhileTheTimeScaleIsZero) {
  RegisterNext(0.2f);
  screen->Load("next", 1);
  world.RunFor(0.5f, kLoadStep);
  world.GetClock().timeScale = 0;
  world.RunFor(3, kLoadStep);
  EXPECT_FALSE(Switched());
  ASSERT_TRUE(screen->RunningLoad());
  EXPECT_FLOAT_EQ(screen->RunningLoad()->progress, 0.9f);
  world.GetClock().timeScale = 1;
  world.RunFor(0.6f, kLoadStep);
  EXPECT_TRUE(Switched());
}

TEST_F(LoadScreenTest, UnknownSceneIsLoggedAndThePanelGoesOnceTheBarIsFull) {
  engine::LogCapture log;
  screen->Load("nowhere", 0.5f);
  world.RunFor(0.3f, kLoadStep);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "scene not found: nowhere"));
  EXPECT_TRUE(PanelShown());
  world.RunFor(0.3f, kLoadStep);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(world.ActiveScene().Name(), "main");
}

TEST_F(LoadScreenTest, BadTimeIsLoggedAndTakenAsZero) {
  engine::LogCapture log;
  // With a time of zero there is no share of it to show, yet the bar must end full and the panel
  // must go.
  screen->Load("", std::nanf(""));
  EXPECT_FLOAT_EQ(screen->timeLoading, 0);
  EXPECT_FALSE(log.Texts(engine::LogLevel::Warning).empty());
  world.RunFor(0.05f, kLoadStep);
  EXPECT_FALSE(PanelShown());
  EXPECT_FLOAT_EQ(image->fillAmount, 1);
}

}  // namespace
}  // namespace app
