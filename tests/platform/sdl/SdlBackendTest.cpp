// The host loop over the SDL backend on the offscreen driver, wired to the device services
// as main.cpp wires it: a window event or F1 forces a fresh picture, the window's focus
// reaches components, a quit request ends the run, and a gamepad's accelerometer takes over
// from the keyboard tilt.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "common/TempDir.h"
#include "platform/device/Focus.h"
#include "platform/device/Quit.h"
#include "platform/device/TiltKeys.h"
#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/MotionSource.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/store/SqliteStore.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/host/HostLoop.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlMotion.h"

namespace sdl {
namespace {

// Runs `fn` at the start of the given frame (counted from 1).
class OnFrame : public engine::Component {
 public:
  // The count belongs to the component, not to the loop, so it carries on from one Run to the
  // next. It stands still while fn is empty.
  int frame = 0;
  std::function<void(int)> fn;

 protected:
  void OnUpdate() override {
    if (fn) fn(++frame);
  }
};

// Only the type and the window event id are filled in; the rest stays zero. SDL copies the event
// into its queue, so the local may go out of scope at once.
void PushWindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// The loop's focus and quit, as main.cpp connects them.
void ConnectDevices(host::HostLoop& loop, engine::World& world) {
  // Both callbacks hold the world by reference, so the world has to be alive whenever the loop may
  // call them.
  loop.onFocusChanged = [&world](bool hasFocus) { device::Focus::Of(world).SetWindowFocus(hasFocus); };
  loop.quitRequested = [&world] { return device::Quit::Of(world).Requested(); };
}

class SdlBackendTest : public testing::Test {
 protected:
  SdlBackendTest() {
    // SDL picks its video driver when video starts, so the variable must be set before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(host.Open({"host test", 270, 480}));
    engine::SceneObject& canvas = world.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& box = world.CreateObject("box", &canvas);
    box.AddComponent<engine::RectTransform>().sizeDelta = {200, 100};
    image = &box.AddComponent<engine::Image>();
    hook = &box.AddComponent<OnFrame>();
  }

  // Each call builds a new loop over the same backend and world, so components, services and the
  // hook's frame count persist between runs. The overlay state would go with the loop, so it is
  // handed in before the run and read back after it.
  host::RunStats Run(int frames, std::function<void()> onFocusLost = {}) {
    host::RunOptions options;
    options.frames = frames;
    host::HostLoop loop(host, world, std::move(options));
    ConnectDevices(loop, world);
    if (onFocusLost)
      loop.onFocusChanged = [this, onFocusLost](bool hasFocus) {
        // This callback replaces the one ConnectDevices set, so it has to pass the focus on
        // itself. It does so before calling onFocusLost, so a hook that throws can't keep the news
        // from the world.
        device::Focus::Of(world).SetWindowFocus(hasFocus);
        if (!hasFocus) onFocusLost();
      };
    loop.ShowOverlay(overlay);
    EXPECT_EQ(loop.Run(), 0);
    overlay = loop.OverlayShown();
    return loop.Stats();
  }

  // Static because it runs while the fixture's members are still being initialised; it needs
  // nothing but the backend it is given.
  static engine::Platform WithSensor(const SdlBackend& backend) {
    engine::Platform platform;
    platform.services.Provide<engine::MotionSource>(backend.Motion());
    return platform;
  }

  SdlBackend host;  // first: the world goes before SDL shuts down
  // Its initialiser reads host, which is a second reason for host to be declared above it.
  engine::World world{WithSensor(host)};
  engine::Image* image = nullptr;
  OnFrame* hook = nullptr;
  bool overlay = false;  // carried from run to run
};

TEST_F(SdlBackendTest, WindowEventsAndTheOverlayKeyAskForAFreshPicture) {
  hook->fn = [](int frame) {
    if (frame == 3) PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    if (frame == 6) PushKey(SDLK_F1, SDL_KEYDOWN);
    if (frame == 7) PushKey(SDLK_F1, SDL_KEYUP);
  };
  // Ten frames run but three are presented: frame 1, the one for the expose event pushed on frame
  // 3, and the one for F1 pressed on frame 6. Releasing F1 on frame 7 adds none.
  const host::RunStats stats = Run(10);
  // The first frame, the exposed window, and the overlay coming up.
  EXPECT_EQ(stats.presented, 3);
  EXPECT_TRUE(overlay);
}

TEST_F(SdlBackendTest, FocusHookRunsOnFocusLossAndAtTheEnd) {
  int calls = 0;
  hook->fn = [](int frame) {
    if (frame == 2) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  };
  EXPECT_EQ(Run(5,
                [&] {
                  ++calls;
                  throw std::runtime_error("hook failed");  // logged, the loop goes on
                })
                .frames,
            5);
  // One call comes from the event pushed on frame 2 and one from the end of the run, although
  // focus was not regained in between. The count goes up before the throw, so both failing calls
  // are counted.
  EXPECT_EQ(calls, 2);
}

class FocusRecorder : public engine::Component {
 public:
  std::vector<bool> heard;

 protected:
  void OnFocusChanged(bool hasFocus) override { heard.push_back(hasFocus); }
};

TEST_F(SdlBackendTest, TheWindowsFocusReachesComponentsAndIsLostAsTheLoopEnds) {
  auto& recorder = world.CreateObject("recorder").AddComponent<FocusRecorder>();
  hook->fn = [](int frame) {
    if (frame == 2) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    if (frame == 4) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  };
  Run(6);
  // Lost on frame 2, regained on frame 4, lost again as the run ends. There is no leading true, as
  // the first run brings no change of focus at its start.
  EXPECT_EQ(recorder.heard, (std::vector<bool>{false, true, false}));
  hook->fn = nullptr;
  Run(1);
  EXPECT_EQ(recorder.heard, (std::vector<bool>{false, true, false, true, false})) << "a new run starts focused";
}

TEST(SdlBackendQuit, AQuitRequestEndsTheLoopAfterThatFrameWithCodeZeroAndTheStoreClosesWithTheWorld) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::TempDir dir("host-quit");
  SdlBackend host;
  ASSERT_TRUE(host.Open({"quit test", 270, 480}));
  engine::Platform platform;
  platform.store = engine::OpenSettingsStore(dir.Path());
  // Held by pointer so that the test can destroy the world, and the store moved into it, before
  // looking at the files.
  auto world = std::make_unique<engine::World>(std::move(platform));
  auto& quitter = world->CreateObject("quitter").AddComponent<OnFrame>();
  quitter.fn = [&](int frame) {
    if (frame != 3) return;
    world->Store().SetInt("coin", 7);
    device::Quit::Of(*world).Request();
  };
  // No frame count is given, so the request made on frame 3 is what ends this run.
  host::HostLoop loop(host, *world);
  ConnectDevices(loop, *world);
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(loop.Stats().frames, 3);
  world.reset();
  // SQLite removes the write-ahead log when the last connection closes cleanly, so a leftover file
  // would mean the store was still open.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "settings.db-wal")) << "closed, its log folded in";
  // A second store reads the value from disk, which shows that it outlived the world that wrote
  // it.
  EXPECT_EQ(engine::OpenSettingsStore(dir.Path())->GetInt("coin"), 7);
}

TEST_F(SdlBackendTest, AGamepadAccelerometerWinsOverTheKeyboardTilt) {
  using Source = engine::AccelerometerFeed::Source;
  world.Service<device::TiltKeys>();
  Run(1);
  EXPECT_EQ(world.Service<engine::AccelerometerFeed>().Current(), Source::Keys);
  SDL_Event e{};
  e.type = SDL_CONTROLLERSENSORUPDATE;
  e.csensor.sensor = SDL_SENSOR_ACCEL;
  e.csensor.data[0] = 0;
  e.csensor.data[1] = 0;
  e.csensor.data[2] = SDL_STANDARD_GRAVITY;  // lying face up
  // SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a negative
  // number on error. The event then waits in the queue for the next Run.
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  Run(2);
  EXPECT_EQ(world.Service<engine::AccelerometerFeed>().Current(), Source::Sensor);
  const engine::Vec3 a = engine::Input::Of(world).Acceleration();
  EXPECT_NEAR(a.x, 0, 1e-6);
  EXPECT_NEAR(a.y, 0, 1e-6);
  EXPECT_NEAR(a.z, -1, 1e-6);
}

TEST_F(SdlBackendTest, AGamepadsGyroscopeIsHeardOnlyWhileItsSensorIs) {
  world.Service<device::TiltKeys>();
  Run(1);
  auto& feed = world.Service<engine::AccelerometerFeed>();
  SDL_Event e{};
  e.type = SDL_CONTROLLERSENSORUPDATE;
  e.csensor.sensor = SDL_SENSOR_GYRO;
  e.csensor.data[0] = 0.5f;
  e.csensor.data[1] = -1;
  e.csensor.data[2] = 2;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  Run(2);
  EXPECT_FALSE(feed.RotationRate()) << "no accelerometer reading yet: the keys are heard, without a gyroscope";
  e.csensor.sensor = SDL_SENSOR_ACCEL;
  // The event is reused, so all three gyroscope values are overwritten before it goes out as an
  // accelerometer reading.
  e.csensor.data[0] = e.csensor.data[2] = 0;
  e.csensor.data[1] = SDL_STANDARD_GRAVITY;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  Run(2);
  ASSERT_TRUE(feed.RotationRate());
  // No second gyroscope event was sent: the rate pushed before the accelerometer spoke was kept
  // and is reported now.
  EXPECT_EQ(*feed.RotationRate(), engine::Vec3(0.5f, -1, 2)) << "rad/s about the accelerometer's axes";
}

// Each expected vector is SDL's reading divided by standard gravity with its sign turned: -2 * s
// on y becomes +2.
TEST(AccelerationInG, FollowsThePhonesAxes) {
  struct Case {
    engine::Vec3 sdl, g;
  };
  const float s = SDL_STANDARD_GRAVITY;
  const Case cases[] = {
      {{0, s, 0}, {0, -1, 0}},      // upright
      {{-s, 0, 0}, {1, 0, 0}},      // turned right, its right edge down
      {{0, 0, s}, {0, 0, -1}},      // face up on a table
      {{0, -2 * s, 0}, {0, 2, 0}},  // upside down and shaken
  };
  for (const Case& c : cases) {
    const engine::Vec3 got = AccelerationInG(c.sdl.x, c.sdl.y, c.sdl.z);
    EXPECT_NEAR(got.x, c.g.x, 1e-6);
    EXPECT_NEAR(got.y, c.g.y, 1e-6);
    EXPECT_NEAR(got.z, c.g.z, 1e-6);
  }
}

}  // namespace
}  // namespace sdl
