// Blowing on the lit flame, on the whole lighter screen with a fake microphone: when the
// microphone is open at all, and what soft and strong breaths do to the flame.
#include <gtest/gtest.h>

#include <memory>

#include "app/lighter/CoverLighter.h"
#include "app/progress/UxPreferences.h"
#include "app/scene/FlameBreath.h"
#include "app/scene/LighterScreen.h"
#include "app/scene/SmokeWisp.h"
#include "platform/engine/audio/FakeCaptureDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"
#include "sound/MicSignals.h"

namespace app {
namespace {

constexpr float kBreathDt = 1.f / 60;

// With a null `mic` no capture device is provided at all, which is how a machine without a
// microphone is played.
engine::Platform BreathPlatform(std::shared_ptr<engine::FakeCaptureDevice> mic) {
  engine::Platform p{.assetRoots = {LIGHTER_GENERATED_DIR}};
  if (mic) p.services.Provide<engine::CaptureDevice>(mic);
  return p;
}

class FlameBreathTest : public ::testing::Test {
 protected:
  // Must stay above `world`: members are initialised in the order they are declared, and the
  // world's platform is built from it.
  std::shared_ptr<engine::FakeCaptureDevice> mic = std::make_shared<engine::FakeCaptureDevice>();
  engine::World world{BreathPlatform(mic)};
  Flame* flame = nullptr;
  FlameBreath* breath = nullptr;
  FlameFlicker* flicker = nullptr;
  FlameSway* sway = nullptr;

  void SetUp() override {
    world.Service<engine::EventSystem>();
    BuildLighterScreen(world, {});
    world.Step(kBreathDt);
    flame = world.FindFirst<Flame>(false);
    breath = world.FindFirst<FlameBreath>(false);
    flicker = world.FindFirst<FlameFlicker>(false);
    sway = world.FindFirst<FlameSway>(false);
    ASSERT_TRUE(flame && breath && flicker && sway);
    // The tests read these two components, so they must be the very ones the breath acts on, or
    // the checks would watch the wrong flame.
    ASSERT_EQ(breath->flicker.Get(), flicker);
    ASSERT_EQ(breath->sway.Get(), sway);
    // Shutting the lid puts a burning flame out, so it is opened once for all the tests.
    world.FindFirst<CoverLighter>(false)->openCover.SetValue(1);
  }
  void Switch(bool on) { UxPreferences::Of(world).blowEnabled.SetValue(on); }
  void Light() {
    flame->isOn.SetValue(true);
    world.RunFor(0.5f);
  }
  // Plays `s` into the microphone a frame's worth at a time, as SDL queues it.
  void Hear(const mic::Samples& s) {
    // A sixtieth of a second of sound goes with each step of the same length, so sound and world
    // time keep pace: at 48000 samples a second that is 800 a step.
    const auto perFrame = static_cast<std::size_t>(mic->Rate() / 60);
    for (std::size_t at = 0; at < s.size(); at += perFrame) {
      // The last piece may be shorter than a frame. Without the min, subspan would reach past the
      // end of the samples.
      mic->Feed(std::span(s).subspan(at, std::min(perFrame, s.size() - at)));
      world.Step(kBreathDt);
    }
  }
  mic::Samples Room(double seconds) const { return mic::RoomNoise(mic->Rate(), seconds, -60); }
};

// Repeated lighting and putting out must not open it either, so the count of opens is checked, not
// just whether it is open now.
TEST_F(FlameBreathTest, WithTheSwitchOffTheMicrophoneIsNeverOpened) {
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    Light();
    flame->isOn.SetValue(false);
    world.RunFor(0.5f);
  }
  Light();
  EXPECT_EQ(mic->opens, 0);
  EXPECT_FALSE(breath->Listening());
  EXPECT_FALSE(breath->NeedsFrames());
  EXPECT_FALSE(log.Contains("microphone"));
}

TEST_F(FlameBreathTest, TheMicrophoneIsOpenOnlyWhileTheLitFlameShowsWithTheSwitchOn) {
  engine::LogCapture log;
  Switch(true);
  world.RunFor(0.5f);
  EXPECT_EQ(mic->opens, 0) << "unlit";

  Light();
  EXPECT_TRUE(mic->IsOpen());
  EXPECT_EQ(mic->opens, 1);
  EXPECT_TRUE(log.Contains("breath: listening"));

  flame->isOn.SetValue(false);
  // Going out is checked after one step, while the switch further down has to act with no step at
  // all.
  world.Step(kBreathDt);
  EXPECT_FALSE(mic->IsOpen()) << "out";
  EXPECT_TRUE(log.Contains("closed: the flame went out"));

  Light();
  EXPECT_EQ(mic->opens, 2);
  Switch(false);
  EXPECT_FALSE(mic->IsOpen()) << "switched off";
  EXPECT_TRUE(log.Contains("closed: the switch is off"));
  Switch(true);
  EXPECT_TRUE(mic->IsOpen()) << "switched on again, still lit";

  breath->Owner().SetActive(false);  // the screen leaves
  world.Step(kBreathDt);
  EXPECT_FALSE(mic->IsOpen()) << "screen left";
  breath->Owner().SetActive(true);
  world.Step(kBreathDt);
  EXPECT_TRUE(mic->IsOpen()) << "back on the lit lighter";
  // Each open but the last has its close: four opens (two lightings, the switch, the screen's
  // return) against three closes.
  EXPECT_EQ(mic->opens, mic->closes + 1);
}

// The app in the background (a call, the home key, a full-screen advert) hears nothing.
TEST_F(FlameBreathTest, LosingTheFocusClosesTheMicrophoneAndRegainingItOpensItAgain) {
  Switch(true);
  Light();
  // Losing and regaining the focus act at once, with no step run before the checks.
  world.SetFocus(false);
  EXPECT_FALSE(mic->IsOpen());
  world.SetFocus(true);
  EXPECT_TRUE(mic->IsOpen());
  // The focus back while the screen was away: the screen's return opens it.
  world.SetFocus(false);
  breath->Owner().SetActive(false);
  // The focus alone must not open it: the owner is still inactive, so the microphone waits for the
  // screen as well.
  world.SetFocus(true);
  world.Step(kBreathDt);
  EXPECT_FALSE(mic->IsOpen());
  breath->Owner().SetActive(true);
  world.Step(kBreathDt);
  EXPECT_TRUE(mic->IsOpen());
}

TEST_F(FlameBreathTest, AStrongBreathPutsTheFlameOutWithItsSmoke) {
  engine::LogCapture log;
  Switch(true);
  Light();
  // One second of quiet room comes before the 0.8 s breath, so the sound does not start with the
  // blow.
  mic::Samples s = Room(1);
  mic::Append(s, mic::Breath(mic->Rate(), 0.8, -12));
  Hear(s);
  EXPECT_FALSE(flame->isOn.Value());
  EXPECT_FALSE(mic->IsOpen());
  EXPECT_TRUE(log.Contains("breath: a strong breath blows the flame out"));
  // The wisp needs some frames to appear, and is looked for before it has faded.
  world.RunFor(0.3f);
  EXPECT_GT(world.FindFirst<SmokeWisp>(false)->AliveCount(), 0u);
}

TEST_F(FlameBreathTest, ASoftBreathFluttersAndBendsTheFlameButLeavesItBurning) {
  Switch(true);
  Light();
  Hear(Room(1));
  // Taken after a second of room noise alone: noise at this level must not count as a breath.
  const float calmFlutter = flicker->Fluttering();
  const float restX = sway->follower->GetTransform().LocalPosition().x;
  float flutter = 0, bend = 0;
  mic::Samples s = mic::Breath(mic->Rate(), 1.5, -36);
  // The room noise runs on under the breath for its whole 1.5 s, so the breath has to be told from
  // it.
  mic::MixInto(s, mic::RoomNoise(mic->Rate(), 1.5, -60), 0, mic->Rate());
  const auto perFrame = static_cast<std::size_t>(mic->Rate() / 60);
  // The same feeding as in Hear, written out because the peaks must be sampled after every step.
  // Both start at 0, so a bend to the left would leave `bend` at 0 and fail.
  for (std::size_t at = 0; at < s.size(); at += perFrame) {
    mic->Feed(std::span(s).subspan(at, std::min(perFrame, s.size() - at)));
    world.Step(kBreathDt);
    flutter = std::max(flutter, flicker->Fluttering());
    bend = std::max(bend, sway->follower->GetTransform().LocalPosition().x - restX);
  }
  EXPECT_TRUE(flame->isOn.Value());
  EXPECT_LT(calmFlutter, 0.05f);
  EXPECT_GT(flutter, 0.3f);
  EXPECT_GT(bend, 80.f);  // over to the right, in the lean's units
  // The breath is over but the room is still heard, so the flutter has to die down while listening
  // goes on.
  Hear(Room(1.5));
  EXPECT_LT(flicker->Fluttering(), 0.05f) << "calm again";
}

// No microphone (none on the machine, or no permission): the flame burns on as without the switch.
TEST(FlameBreathNoMicrophone, TheFlameBurnsOnWithoutListening) {
  // Two ways to have no microphone: a device that refuses to open, and none provided. In the
  // second pass `mic` is made but never reaches the world.
  for (bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "no device at all");
    auto mic = std::make_shared<engine::FakeCaptureDevice>();
    mic->refuse = true;
    engine::World world{BreathPlatform(refused ? mic : nullptr)};
    world.Service<engine::EventSystem>();
    BuildLighterScreen(world, {});
    UxPreferences::Of(world).blowEnabled.SetValue(true);
    Flame* flame = world.FindFirst<Flame>(false);
    flame->isOn.SetValue(true);
    world.RunFor(1.f);
    EXPECT_TRUE(flame->isOn.Value());
    // The switch is on and the flame lit, so only the missing microphone can keep it from
    // listening.
    EXPECT_FALSE(world.FindFirst<FlameBreath>(false)->Listening());
  }
}

}  // namespace
}  // namespace app
