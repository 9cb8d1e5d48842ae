// A component that throws, in any step of its life, is logged and stopped there: the rest of
// the frame runs, the frame ends (input included), and the next frame starts clean.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/UiFixture.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/ButtonWidget.h"

namespace engine::test {
namespace {

// The lifecycle steps in which Thrower can fail; each one becomes a run of the parameterised test
// below.
enum class Step { Attach, Create, Activate, Start, Update, LateUpdate, Deactivate, Destroy };

// The text must match the method name in the logged error. It also serves as the test name suffix,
// where googletest accepts only letters, digits and underscores.
const char* StepName(Step s) {
  switch (s) {
    case Step::Attach: return "OnAttach";
    case Step::Create: return "OnCreate";
    case Step::Activate: return "OnActivate";
    case Step::Start: return "OnStart";
    case Step::Update: return "OnUpdate";
    case Step::LateUpdate: return "OnLateUpdate";
    case Step::Deactivate: return "OnDeactivate";
    case Step::Destroy: return "OnDestroy";
  }
  return "";
}

class Thrower : public Component {
 public:
  // Static because AddComponent builds the component without arguments. Set it before adding a
  // Thrower, since the early steps may run inside AddComponent, and set it in each test, since the
  // value outlives the test.
  static inline Step failing = Step::Update;

 protected:
  // Each override calls this with its own step, so just the chosen one throws and the others do
  // nothing.
  void Fail(Step s) const {
    if (s == failing) throw std::runtime_error("boom");
  }
  void OnAttach() override { Fail(Step::Attach); }
  void OnCreate() override { Fail(Step::Create); }
  void OnActivate() override { Fail(Step::Activate); }
  void OnStart() override { Fail(Step::Start); }
  void OnUpdate() override { Fail(Step::Update); }
  void OnLateUpdate() override { Fail(Step::LateUpdate); }
  void OnDeactivate() override { Fail(Step::Deactivate); }
  void OnDestroy() override { Fail(Step::Destroy); }
};

// Counts the frames it hears, after the thrower on the same object.
class Witness : public Component {
 public:
  int updates = 0, lateUpdates = 0;

 protected:
  void OnUpdate() override { ++updates; }
  void OnLateUpdate() override { ++lateUpdates; }
};

// UiFixture supplies the world, and the parameter comes in through the separate interface because
// the fixture is not itself a parameterised test.
class FaultGuardTest : public UiFixture, public ::testing::WithParamInterface<Step> {};

TEST_P(FaultGuardTest, AThrowingStepIsLoggedAndTheFramesGoOn) {
  Thrower::failing = GetParam();
  LogCapture log;
  SceneObject& o = world.CreateObject("faulty");
  o.AddComponent<Thrower>();
  Witness& witness = o.AddComponent<Witness>();
  // The plain reference dangles once the object is destroyed, so the end is checked through this
  // weak one.
  Ref<Witness> witnessRef(&witness);
  for (int i = 0; i < 3; ++i) world.Step(0.016f);
  o.SetActive(false);
  world.Step(0.016f);
  o.SetActive(true);
  world.Step(0.016f);
  // Three frames, none while the object is inactive, and one after it is active again make four,
  // whichever step throws on the neighbouring component.
  EXPECT_EQ(witness.updates, 4);
  EXPECT_EQ(witness.lateUpdates, 4);
  o.Destroy();
  world.Step(0.016f);
  EXPECT_FALSE(witnessRef) << "destruction still finishes";
  // One more frame after the destruction shows that the failed component leaves nothing behind
  // that breaks the next step.
  world.Step(0.016f);

  const std::string expected = std::string(StepName(GetParam())) + " on faulty failed: boom";
  const auto errors = log.Texts(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  // The number of errors is left open, since some steps can run more than once; what counts is
  // that nothing else is logged.
  for (const std::string& e : errors) EXPECT_EQ(e, expected);
  // 3 + 1 + 1 + 1 + 1 frames: each Step was counted, including those in which something threw.
  EXPECT_EQ(world.GetClock().frameCount, 7u);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FaultGuardTest,
                         ::testing::Values(Step::Attach, Step::Create, Step::Activate, Step::Start, Step::Update,
                                           Step::LateUpdate, Step::Deactivate, Step::Destroy),
                         [](const ::testing::TestParamInfo<Step>& p) { return std::string(StepName(p.param)); });

// The fault once turned a tap into two clicks: the frame ended before input cleared its press.
class ThrowingUpdateTest : public UiFixture {};

TEST_F(ThrowingUpdateTest, OneTapIsOneClickWhileAnotherComponentThrowsEveryFrame) {
  Thrower::failing = Step::Update;
  LogCapture log;
  // The thrower is added before the button, so its fault comes while the button still has work to
  // do.
  world.CreateObject("faulty").AddComponent<Thrower>();
  const Vec2 at{540, 960};
  ButtonWidget& button = AddImage("button", at, {200, 100}).Owner().AddComponent<ButtonWidget>();
  int clicks = 0;
  Connection clicked = button.OnClick().Connect([&] { ++clicks; });
  Tap(at);
  world.Step(0.016f);
  // The second frame after the tap would bring the extra click if the press were still held from
  // an earlier one.
  world.Step(0.016f);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Input::Of(world).PointerPressedThisFrame());
  EXPECT_TRUE(log.Has(LogLevel::Error, "OnUpdate on faulty failed: boom"));
}

TEST(FrameHookGuard, AThrowingHookIsLoggedAndTheOtherHooksStillRun) {
  World world;
  LogCapture log;
  int later = 0;
  // Registered ahead of the counting hook, so the throw happens with another handler still to
  // call.
  Connection faulty = world.AddFrameHook(FramePhase::Update, [] { throw std::runtime_error("hook"); });
  Connection counting = world.AddFrameHook(FramePhase::Update, [&] { ++later; });
  world.Step(0.016f);
  world.Step(0.016f);
  EXPECT_EQ(later, 2);
  // One error for each of the two frames: a hook that throws stays registered and is called again.
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"frame hook: a handler threw: hook", "frame hook: a handler threw: hook"}));
}

}  // namespace
}  // namespace engine::test
