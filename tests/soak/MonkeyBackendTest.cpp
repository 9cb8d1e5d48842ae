// The soak's machinery over a recording backend and a bare world: the monkey replays from its
// seed and reaches every kind of input, a broken invariant or an unlisted error line ends the
// run with what replays it, and a run that holds ends with everything let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/scene/Scenes.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/host/HostLoop.h"
#include "platform/host/RecordingBackend.h"
#include "soak/MonkeyBackend.h"

namespace soak {
namespace {

// Builds a new world and monkey for each call, so two runs share nothing but the seed and the
// frame count.
std::vector<std::string> Play(std::uint32_t seed, int frames) {
  engine::World world;
  Monkey monkey(seed, {{{540, 960}, 100}});
  for (int i = 0; i < frames; ++i) {
    monkey.Act(world);
    world.Step(1.f / 60.f);
  }
  return monkey.LastActions();
}

TEST(Monkey, ReplaysTheSameActionsFromTheSameSeed) {
  EXPECT_EQ(Play(7, 2000), Play(7, 2000));
  // Rules out a list that is empty or the same for every seed, which would pass the check above.
  EXPECT_NE(Play(7, 2000), Play(8, 2000));
}

TEST(Monkey, ReachesSeveralFingersKeysExtremeReadingsAndEveryTimeScale) {
  engine::World world;
  Monkey monkey(3);
  std::size_t mostFingers = 0;
  std::set<float> scales;
  float strongest = 0;
  bool key = false;
  // The seed is fixed, so this long run either always reaches everything listed below or always
  // misses it.
  for (int i = 0; i < 20000; ++i) {
    monkey.Act(world);
    world.Step(1.f / 60.f);
    const engine::Input& input = engine::Input::Of(world);
    mostFingers = std::max(mostFingers, input.Touches().size());
    scales.insert(world.GetClock().timeScale);
    const engine::Vec3 a = input.Acceleration();
    strongest = std::max({strongest, std::abs(a.x), std::abs(a.y), std::abs(a.z)});
    key = key || input.KeyHeld(engine::Key::Escape) || input.KeyHeld(engine::Key::J) ||
          input.KeyHeld(engine::Key::Left);
  }
  EXPECT_GE(mostFingers, 3u);
  EXPECT_TRUE(key);
  // The largest size seen on any axis in the whole run: equality demands that the extreme is
  // reached and never passed.
  EXPECT_EQ(strongest, 16.f);
  for (float s : {0.f, 0.001f, 1.f, 10.f, 100.f}) EXPECT_TRUE(scales.count(s)) << "time scale " << s;
}

class MonkeyBackendTest : public testing::Test {
 protected:
  // Runs `frames` of the monkey over `scene`; the soak's exit code.
  int Run(SoakScene scene, int frames, std::uint32_t seed = 7) {
    // The monkey wraps the recording backend and is itself the backend the loop drives, which is
    // how it gets to act and check around each frame.
    MonkeyBackend monkey(recording, world, std::move(scene), seed, frames, log);
    host::RunOptions options;
    options.frames = frames;
    options.fixedStep = true;
    host::HostLoop loop(monkey, world, std::move(options));
    // Capturing spans both the loop and Finish, so the report holds whatever either of them
    // prints. Finish has to come after the loop, as it gives the exit code: 3 for a broken run, 0
    // for one that held.
    testing::internal::CaptureStderr();
    loop.Run();
    const int code = monkey.Finish();
    report = testing::internal::GetCapturedStderr();
    framesRun = loop.Stats().frames;
    return code;
  }

  // Declared first, so it is capturing before the world is built and until after the world is
  // destroyed.
  engine::LogCapture log;
  host::RecordingBackend recording;
  engine::World world;
  std::string report;
  int framesRun = 0;
};

TEST_F(MonkeyBackendTest, ABrokenInvariantEndsTheRunWithTheFrameTheSeedAndTheLastActions) {
  SoakScene scene{"bare", {}, {}, {}, {}};
  // A check returns nothing while its rule holds and a text once it is broken; that text ends the
  // report line. This one first fails when the frame count reaches 50.
  scene.checks.push_back({"early frames only", [](const SoakFrame& f) -> std::optional<std::string> {
                            if (f.world.GetClock().frameCount < 50) return std::nullopt;
                            return "frame 50 reached";
                          }});
  EXPECT_EQ(Run(scene, 1000), 3);
  EXPECT_EQ(framesRun, 50) << "no frame after the broken one";
  EXPECT_NE(report.find("invariant 'early frames only' broken after frame 50 (scene bare, seed 7): frame 50 reached"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("replay with --scene bare --monkey 1000 --seed 7"), std::string::npos) << report;
  // Matches any of frames 40 to 49, so the exact length of the list of last actions is left open.
  EXPECT_NE(report.find("frame 4"), std::string::npos) << "the last actions are listed: " << report;
}

TEST_F(MonkeyBackendTest, AnErrorLineBreaksTheRunUnlessTheSceneAllowsIt) {
  // The third field lists allowed errors. They match as part of a line: "no sound card" also
  // covers "audio: no sound card here", so frame 10 passes and frame 20 breaks the run.
  SoakScene scene{"bare", {}, {"no sound card"}, {}, {}};
  scene.checks.push_back({"logs", [](const SoakFrame& f) -> std::optional<std::string> {
                            if (f.world.GetClock().frameCount == 10) engine::Log::Error("audio: no sound card here");
                            if (f.world.GetClock().frameCount == 20) engine::Log::Error("store: write failed");
                            return std::nullopt;
                          }});
  EXPECT_EQ(Run(scene, 100), 3);
  EXPECT_EQ(framesRun, 21) << "the line logged after frame 20 is seen after the next";
  EXPECT_NE(report.find("logged: store: write failed"), std::string::npos) << report;
}

TEST_F(MonkeyBackendTest, ARunThatHoldsEndsWithEveryFingerLiftedAndTheTimeScaleBack) {
  std::optional<SoakScene> scene = FindSoakScene("testcard");
  ASSERT_TRUE(scene);
  // Takes the settings of a real row but runs them over the fixture's own world, hence the other
  // name.
  scene->name = "bare";
  EXPECT_EQ(Run(*scene, 3000, 11), 0) << report;
  EXPECT_EQ(framesRun, 3000);
  EXPECT_EQ(world.GetClock().timeScale, 1.f);
  EXPECT_FALSE(engine::Input::Of(world).PointerHeld());
  EXPECT_TRUE(recording.sleeps.empty()) << "frames are not paced";
}

// Compares the full lists, order included, so a scene added to the app without a soak row fails
// here.
TEST(SoakScene, HasARowForEverySceneTheAppCanShow) { EXPECT_EQ(SoakSceneNames(), app::SceneNames()); }

}  // namespace
}  // namespace soak
