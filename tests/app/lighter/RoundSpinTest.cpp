// The flint wheel: how each drag step turns it, sets the spark rates, publishes the spark
// message and plays the grinding sound; and that it hears its drag area's new positions only.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/core/MsgBase.h"
#include "app/core/UxShareData.h"
#include "app/core/UxSound.h"
#include "app/lighter/RoundSpin.h"
#include "app/lighter/UxDrager.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/MessageBroker.h"

namespace app {
namespace {

using engine::Vec3;

constexpr float kUntouched = 777;  // an emitter rate no step sets

// A started wheel with its drag area, wheel transform and two emitters, and a record of every
// message on the broker.
struct Wheel {
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  UxDrager& drager = world.CreateObject("drag").AddComponent<UxDrager>();
  engine::SceneObject& round = world.CreateObject("round");
  engine::ParticleEmitter& sparks = world.CreateObject("sparks").AddComponent<engine::ParticleEmitter>();
  engine::ParticleEmitter& flash = world.CreateObject("flash").AddComponent<engine::ParticleEmitter>();
  RoundSpin& spin = world.CreateObject("wheel").AddComponent<RoundSpin>();
  std::vector<MsgBase> messages;
  rx::Subscription received;

  Wheel() {
    spin.drager = &drager;
    spin.roundTrans = &round;
    spin.sparkParticke = &sparks;
    spin.sparkFlashParticke = &flash;
    sparks.SetRate(kUntouched);
    flash.SetRate(kUntouched);
    // Where the drag area stands when the wheel starts: not a step of its own.
    drager.lastDragPos.SetValue({0, 100, 0});
    drager.currentDragPos.SetValue({0, 50, 0});
    received = world.Service<rx::MessageBroker>().Receive<MsgBase>().Subscribe(
        [this](const MsgBase& m) { messages.push_back(m); });
    world.Step(1.f / 60);
  }

  // The wheel's turn about its z axis, in degrees within (-180, 180].
  float Turn() const {
    const engine::Quat q = round.GetTransform().LocalRotation();
    const float degrees = glm::degrees(2 * std::atan2(q.z, q.w));
    return degrees > 180 ? degrees - 360 : degrees <= -180 ? degrees + 360 : degrees;
  }
};

TEST(RoundSpin, EachStepIsJudgedOnItsOwnLength) {
  constexpr float untouched = kUntouched;
  struct Case {
    float delta;
    float turn;
    float sparkRate, flashRate;  // untouched where no sparks fly
    bool lights;                 // publishes the spark message and plays the sound
  };
  const Case cases[] = {
      {-1, -1, untouched, untouched, false},
      {-2, -2, untouched, untouched, false},
      {-2.01f, -2.01f, 2.01f, 2.01f, false},
      {-5, -5, 5, 5, false},
      {-9.99f, -9.99f, 9.99f, 9.99f, false},
      {-10, -10, 10, 10, true},
      {-300, 60, 100, 50, true},
      {0, 0, untouched, untouched, false},
      {0.5f, 0, untouched, untouched, false},
      {500, 0, untouched, untouched, false},
      {NAN, 0, untouched, untouched, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    Wheel w;
    w.spin.WheelStep(c.delta);
    EXPECT_NEAR(w.Turn(), c.turn, 1e-3f);
    EXPECT_FLOAT_EQ(w.sparks.rateOverTime, c.sparkRate);
    EXPECT_FLOAT_EQ(w.flash.rateOverTime, c.flashRate);
    EXPECT_EQ(w.sparks.IsEmitting(), c.sparkRate != untouched);
    EXPECT_FALSE(w.flash.IsEmitting()) << "the flash emitter is left to the scene";
    EXPECT_EQ(UxSound::IsPlaying("chirkash"), c.lights);
    ASSERT_EQ(w.messages.size(), c.lights ? 1u : 0u);
    if (!c.lights) continue;
    const MsgBase& m = w.messages.front();
    EXPECT_EQ(m.Id(), UxShareData::MSG_SPARK_FOR_FLAME);
    EXPECT_EQ(m.Sender(), &w.spin);
    EXPECT_FLOAT_EQ(std::any_cast<float>(m.Data()), c.delta);
  }
}

TEST(RoundSpin, EveryStrongStepPublishesButTheSoundIsNotRestartedWhilePlaying) {
  Wheel w;
  w.spin.WheelStep(-12);
  w.world.RunFor(0.05f);
  const UxSound::UxAudioSource* sound = UxSound::FindUxAudioSource("chirkash");
  ASSERT_NE(sound, nullptr);
  const double playedFor = sound->source->Time();
  ASSERT_GT(playedFor, 0.0);
  w.spin.WheelStep(-15);
  EXPECT_DOUBLE_EQ(sound->source->Time(), playedFor);
  EXPECT_EQ(UxSound::Clips().size(), 1u);
  ASSERT_EQ(w.messages.size(), 2u);
  EXPECT_FLOAT_EQ(std::any_cast<float>(w.messages[1].Data()), -15);
}

TEST(RoundSpin, StepsFollowTheDragAreaFromItsFirstChangeOn) {
  Wheel w;
  EXPECT_FLOAT_EQ(w.Turn(), 0);
  EXPECT_TRUE(w.messages.empty());
  w.drager.lastDragPos.SetValue({40, 500, 0});
  w.drager.currentDragPos.SetValue({40, 470, 0});
  EXPECT_NEAR(w.Turn(), -30, 1e-3f);
  EXPECT_EQ(w.messages.size(), 1u);
  w.drager.lastDragPos.SetValue({40, 470, 0});
  w.drager.currentDragPos.SetValue({40, 520, 0});  // upwards
  EXPECT_NEAR(w.Turn(), -30, 1e-3f);
  EXPECT_EQ(w.messages.size(), 1u);
}

TEST(RoundSpin, MissingSceneLinksAreLoggedAndSkipped) {
  engine::LogCapture log;
  engine::World world;
  RoundSpin& spin = world.CreateObject("wheel").AddComponent<RoundSpin>();
  world.Step(1.f / 60);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 4u);
  spin.WheelStep(-3);  // nothing to turn or emit from
}

}  // namespace
}  // namespace app
