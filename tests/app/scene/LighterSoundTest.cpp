// The lighter's live sounds: the burn follows the flame's size, the grind the wheel's speed,
// the whoomp the flame's catching, and the sound switch silences all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/core/UxSound.h"
#include "app/lighter/Flame.h"
#include "app/progress/UxPreferences.h"
#include "app/scene/LighterScreen.h"
#include "app/scene/LighterSound.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/audio/HeadlessAudioDevice.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

// Drives a LighterSound by hand on a bare world: plain objects stand for the flame, its bones and
// the wheel, and each test sets their scale, turn or switch, steps the world, then compares the
// component's levels with what the headless audio device holds. The flame's size and its on state
// are separate here: Show changes only the scales, so the burn can be tested without isOn being
// set. Members initialise in declaration order, so the world must stay first and root must precede
// bones, which takes its address.
class LighterSoundTest : public ::testing::Test {
 protected:
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  engine::SceneObject& root = world.CreateObject("flame");
  engine::SceneObject& bones = world.CreateObject("bones", &root);
  engine::SceneObject& wheel = world.CreateObject("wheel");
  Flame& flame = world.CreateObject("flameState").AddComponent<Flame>();
  LighterSound& sound = world.CreateObject("sound").AddComponent<LighterSound>();

  void SetUp() override {
    // Only y and z are 0, x stays 1, so an unlit flame can't be told by x.
    root.GetTransform().SetLocalScale({1, 0, 0});
    bones.GetTransform().SetLocalScale({100, 1, 1});
    sound.flame = &root;
    sound.bonesTrans = &bones;
    sound.flameState = &flame;
    sound.wheel = &wheel;
    world.Step(1.f / 60);
  }
  engine::HeadlessAudioDevice& Device() {
    // The cast is to a reference, so a different kind of device throws std::bad_cast instead of
    // giving null.
    return dynamic_cast<engine::HeadlessAudioDevice&>(*world.Service<engine::AudioOutput>().GetAudioDevice());
  }
  // The clip's volume as heard: 0 when it is muted, stopped or was never made.
  float Heard(std::string_view clip) {
    UxSound::UxAudioSource* r = UxSound::FindUxAudioSource(clip);
    const engine::AudioSource* s = r ? r->source.Get() : nullptr;
    if (!s || !s->IsPlaying() || s->Mute()) return 0;
    const auto* state = Device().State(s->Voice());
    return state ? state->volume : 0;
  }
  // Turns the wheel at `degreesPerSecond` for `seconds`, a step a frame as the thumb does.
  void Roll(float degreesPerSecond, float seconds) {
    const float dt = 1.f / 60;
    for (float t = 0; t < seconds; t += dt) {
      // The turn per step is speed times frame time: 1500 degrees a second would be 25 degrees a
      // frame. A speed of 0 still steps the world, which gives the levels time to fade.
      wheel.GetTransform().Rotate({0, 0, 1}, -degreesPerSecond * dt);
      world.Step(dt);
    }
  }
  void Show(float scale, float length = 100) {
    root.GetTransform().SetLocalScale({1, scale, 1});
    bones.GetTransform().SetLocalScale({length, 1, 1});
    world.Step(1.f / 60);
  }
};

TEST_F(LighterSoundTest, TheBurnFollowsTheFlamesScaleAndLength) {
  EXPECT_EQ(sound.BurnLevel(), 0.f);
  EXPECT_FALSE(UxSound::IsPlaying("burn")) << "no flame, no loop running unheard";
  float last = 0;
  for (float scale : {0.1f, 0.4f, 0.7f, 1.f}) {
    Show(scale);
    // At length 100 the level is proportional to the scale, so 0.4 gives 0.4 of burnVolume.
    EXPECT_NEAR(sound.BurnLevel(), sound.burnVolume * scale, 1e-4f) << scale;
    EXPECT_FLOAT_EQ(Heard("burn"), sound.BurnLevel()) << scale;
    EXPECT_GT(sound.BurnLevel(), last);
    last = sound.BurnLevel();
  }
  Show(1.12f);
  EXPECT_FLOAT_EQ(sound.BurnLevel(), sound.burnVolume) << "the lighting's overshoot is no louder";
  Show(1, 10);
  EXPECT_LT(sound.BurnLevel(), 0.5f * sound.burnVolume) << "a flame shortened by the tilt is quieter";
  EXPECT_GT(sound.BurnLevel(), 0.f);
  Show(0);
  EXPECT_EQ(sound.BurnLevel(), 0.f);
  EXPECT_FALSE(UxSound::IsPlaying("burn"));
}

TEST_F(LighterSoundTest, TheGrindRisesWithTheWheelsSpeedBrightensAndStopsWithIt) {
  float lastGrind = 0, lastShare = 0;
  // The speeds rise without a pause between them, so each pass starts from the level the slower
  // one left.
  for (float speed : {150.f, 500.f, 1000.f, 2000.f}) {
    Roll(speed, 0.3f);
    SCOPED_TRACE(speed);
    EXPECT_GT(sound.GrindLevel(), lastGrind);
    EXPECT_FLOAT_EQ(Heard("grind"), sound.GrindLevel());
    // The crackle's share grows: the faster the wheel, the brighter the grind.
    const float share = sound.GritLevel() / sound.GrindLevel();
    // lastShare starts at 0, so the grit must already be heard at 150 degrees a second.
    EXPECT_GT(share, lastShare);
    lastGrind = sound.GrindLevel();
    lastShare = share;
  }
  EXPECT_FLOAT_EQ(sound.GrindLevel(), sound.grindVolume) << "full at full speed";
  Roll(0, 0.5f);
  EXPECT_EQ(sound.GrindLevel(), 0.f) << "a still wheel is silent";
  EXPECT_EQ(sound.GritLevel(), 0.f);
  EXPECT_FALSE(UxSound::IsPlaying("grind"));
  EXPECT_FALSE(UxSound::IsPlaying("grit"));
  EXPECT_FALSE(sound.NeedsFrames()) << "nothing left to fade";
}

TEST_F(LighterSoundTest, TheSoundSwitchSilencesTheBurnAndTheGrind) {
  UxPreferences& prefs = UxPreferences::Of(world);
  Show(1);
  Roll(1000, 0.2f);
  ASSERT_GT(Heard("burn"), 0.f);
  ASSERT_GT(Heard("grind"), 0.f);
  prefs.soundEnabled.SetValue(false);
  // The wheel keeps turning and the flame keeps its full scale, so only the switch can account for
  // the silence.
  Roll(1000, 0.1f);
  EXPECT_EQ(sound.BurnLevel(), 0.f);
  EXPECT_EQ(sound.GrindLevel(), 0.f);
  for (const char* clip : {"burn", "grind", "grit"}) EXPECT_EQ(Heard(clip), 0.f) << clip;
  prefs.soundEnabled.SetValue(true);
  Roll(1000, 0.1f);
  EXPECT_GT(Heard("burn"), 0.f);
  EXPECT_GT(Heard("grind"), 0.f);
}

TEST_F(LighterSoundTest, TheFlameCatchingWhoompsOnceAndLeavingTheScreenEndsTheBurn) {
  // Counts starts in the device's history instead of asking what is playing, so a whoomp that has
  // already ended still counts.
  auto ignitions = [&] {
    const auto& h = Device().History();
    return std::count_if(h.begin(), h.end(), [](const auto& p) { return p.clip == "ignite"; });
  };
  EXPECT_EQ(ignitions(), 0) << "a flame that starts out is no catch";
  flame.isOn.SetValue(true);
  world.Step(1.f / 60);
  EXPECT_EQ(ignitions(), 1);
  // The forced notice reaches listeners although the value stays true, so a whoomp must depend on
  // the change from off to on, not on being notified.
  flame.isOn.SetValueAndForceNotify(true);  // another spark on a burning flame
  EXPECT_EQ(ignitions(), 1);
  flame.isOn.SetValue(false);
  // No step follows before the count, so the whoomp has to start within the change itself.
  flame.isOn.SetValue(true);
  EXPECT_EQ(ignitions(), 2);

  Show(1);
  ASSERT_TRUE(UxSound::IsPlaying("burn"));
  // The flame is still on at full scale and no step follows, so deactivating the owner must stop
  // the loop by itself.
  sound.Owner().SetActive(false);
  EXPECT_FALSE(UxSound::IsPlaying("burn")) << "the clips outlive the screen; the loop must not";
}

// The screen wires it: a strike through real pointer input grinds, whoomps and burns, and
// the back key puts it all out.
TEST(LighterSoundOnTheScreen, AStrikeGrindsLightsWithAWhoompAndTheFlameBurnsAudibly) {
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  world.Service<engine::EventSystem>();
  BuildLighterScreen(world, {});
  world.Step(1.f / 60);
  auto& in = engine::Input::Of(world);
  // The callback runs after each move's step, while the pointer is still down, to catch sounds
  // that may be over once the drag returns.
  auto drag = [&](engine::Vec2 from, engine::Vec2 step, int frames, const std::function<void()>& during) {
    in.PointerDown(from);
    world.Step(1.f / 60);
    for (int i = 1; i <= frames; ++i) {
      in.PointerMove(from + step * static_cast<float>(i));
      world.Step(1.f / 60);
      during();
    }
    in.PointerUp(from + step * static_cast<float>(frames));
    world.Step(1.f / 60);
  };
  // Twenty moves of 14 take the pointer 280 units left, from x 320 to 40. Subtracting from 1920
  // turns a y measured from the top into the canvas's upward y.
  drag({320, 1920 - 870}, {-14, 0}, 20, [] {});  // the lid open
  world.RunFor(0.5f);
  bool ground = false;
  // Latches true once any frame of the strike has the grind playing; later silent frames don't
  // clear it.
  drag({545, 1920 - 800}, {0, -40}, 6, [&] { ground = ground || UxSound::IsPlaying("grind"); });
  EXPECT_TRUE(ground);
  // Leaves time for the grind to fade to exactly 0 and for the flame to grow past half its burn
  // volume.
  world.RunFor(0.6f);
  const LighterSound* sound = world.FindFirst<LighterSound>(false);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->GrindLevel(), 0.f) << "the wheel has stopped";
  EXPECT_GT(sound->BurnLevel(), 0.5f * sound->burnVolume);
  EXPECT_TRUE(UxSound::IsPlaying("burn"));
  const auto& history =
      dynamic_cast<engine::HeadlessAudioDevice&>(*world.Service<engine::AudioOutput>().GetAudioDevice()).History();
  // The strike spans several frames of wheel movement, yet the flame may catch only once.
  EXPECT_EQ(std::count_if(history.begin(), history.end(), [](const auto& p) { return p.clip == "ignite"; }), 1);

  in.KeyDown(engine::Key::Escape);
  world.Step(1.f / 60);
  in.KeyUp(engine::Key::Escape);
  // The burn follows the flame's size, so it is checked only after the flame has had time to
  // shrink.
  world.RunFor(0.5f);
  EXPECT_FALSE(UxSound::IsPlaying("burn")) << "the flame is out";
}

}  // namespace
}  // namespace app
