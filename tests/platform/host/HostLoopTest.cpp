// The host loop over a recording backend: what it draws and presents, how it paces, a
// script's fixed steps and its end, screenshots, the dump at exit, a throwing backend or
// component, a quit, a stop signal, statistics, and driving it one frame at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "common/TempDir.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/Routine.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/host/HostLoop.h"
#include "platform/host/RecordingBackend.h"
#include "platform/host/StopSignal.h"

namespace host {
namespace {

using namespace std::chrono_literals;

// Runs `fn` at the start of the given frame (counted from 1) and notes each step's length.
class OnFrame : public engine::Component {
 public:
  // Advances only while fn is set, and goes on counting across runs that share the component.
  int frame = 0;
  std::vector<float> steps;
  std::function<void(int)> fn;
  // While this is true the loop may not skip frames; the idle tests turn it off.
  bool needsFrames = true;
  bool NeedsFrames() const override { return needsFrames; }

 protected:
  void OnUpdate() override {
    steps.push_back(GetWorld().GetClock().unscaledDeltaTime);
    if (fn) fn(++frame);
  }
};

class HostLoopTest : public testing::Test {
 protected:
  // The box is given a size but no position, so it sits at the canvas centre, which the dump test
  // relies on.
  HostLoopTest() {
    engine::SceneObject& canvas = world.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& box = world.CreateObject("box", &canvas);
    box.AddComponent<engine::RectTransform>().sizeDelta = {200, 100};
    image = &box.AddComponent<engine::Image>();
    hook = &box.AddComponent<OnFrame>();
  }

  RunOptions Frames(int frames) {
    RunOptions options;
    options.frames = frames;
    // The start is taken from the backend's own clock, which tests move by hand, so timings do not
    // depend on the machine.
    options.startedAt = backend.now;
    return options;
  }

  int Run(RunOptions options) {
    HostLoop loop(backend, world, std::move(options));
    const int code = loop.Run();
    stats = loop.Stats();
    return code;
  }

  engine::InputScript Script(const std::string& text) {
    std::string error;
    auto script = engine::InputScript::Parse(text, "test", error);
    EXPECT_TRUE(script) << error;
    return script.value_or(engine::InputScript{});
  }

  void ChangeEveryFrame() {
    // Green alternates 1, 0, 1 and so on, so each frame's picture differs from the one before and
    // has to be drawn and presented.
    hook->fn = [this](int frame) { image->color.g = static_cast<float>(frame % 2); };
  }

  RecordingBackend backend;
  engine::World world;
  engine::Image* image = nullptr;
  OnFrame* hook = nullptr;
  RunStats stats;
};

TEST_F(HostLoopTest, AnUnchangedPictureIsPresentedOnceAndAChangingOneEveryFrame) {
  EXPECT_EQ(Run(Frames(12)), 0);
  EXPECT_EQ(stats.frames, 12);
  EXPECT_EQ(stats.presented, 1);
  EXPECT_EQ(backend.draws, std::vector<bool>{true}) << "the first frame is drawn afresh";

  ChangeEveryFrame();
  Run(Frames(12));
  EXPECT_EQ(stats.presented, 12);
  // The backend counts across both runs: 1 from the still picture plus 12 from the changing one.
  EXPECT_EQ(backend.presents, 13);
}

TEST_F(HostLoopTest, ABackendRepaintDrawsAfreshAndTheOverlayKeyShowsTheInspector) {
  // Polls 3 and 4 each cause one more draw: the repaint request forces a fresh one (true), while
  // the overlay merely changes the picture (false). The remaining frames leave it unchanged and
  // draw nothing.
  backend.onPoll = [this](int poll) {
    if (poll == 4) engine::Input::Of(world).KeyDown(engine::Key::F1);
    if (poll == 5) engine::Input::Of(world).KeyUp(engine::Key::F1);
    return PollResult{.repaint = poll == 3};
  };
  HostLoop loop(backend, world, Frames(8));
  loop.Run();
  EXPECT_TRUE(loop.OverlayShown());
  EXPECT_EQ(backend.draws, (std::vector<bool>{true, true, false})) << "first, repaint, overlay";
}

TEST_F(HostLoopTest, PacesToSixtyAFrameUnlessVsyncPacedAPresentedOne) {
  struct Case {
    const char* name;
    bool vsync, changing;
    int sleeps;
    double firstWake;  // seconds from the start
  };
  // Six frames leave five gaps, as the last frame is not waited for. Without vsync, slots count
  // from the run's start, so the 2 ms draw does not shift them: wakes at 1/60 s, 2/60 s and so on.
  // With vsync the presented first frame needs no sleep, which leaves four, and slots start when
  // it ended: 0.002 + 0.0167 = 0.0187 s.
  const double slot = 1 / 60.0, draw = 0.002;
  const Case cases[] = {
      {"no vsync, idle", false, false, 5, slot},
      {"no vsync, changing", false, true, 5, slot},
      {"vsync, idle: slots count on from the one presented frame", true, false, 4, draw + slot},
      {"vsync, changing", true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh backend empties the recorded sleeps and resets the clock; clearing fn stops a colour
    // change left over from the previous case.
    backend = RecordingBackend{};
    backend.vsync = c.vsync;
    hook->fn = {};
    if (c.changing) ChangeEveryFrame();
    const Clock::time_point start = backend.now;
    Run(Frames(6));
    ASSERT_EQ(static_cast<int>(backend.sleeps.size()), c.sleeps);
    // Slots follow on from each other, whatever each frame cost.
    for (int i = 0; i < c.sleeps; ++i)
      EXPECT_NEAR(std::chrono::duration<double>(backend.sleeps[i] - start).count(), c.firstWake + i * slot, 1e-6);
  }
}

TEST_F(HostLoopTest, ALateFrameIsNotCaughtUp) {
  ChangeEveryFrame();
  backend.onDraw = [this](int draw) {
    // The second frame overruns its slot by far. Catching up would run the next frame without a
    // sleep; instead there are still three sleeps for four frames, and the last two wake times are
    // one whole slot apart.
    if (draw == 2) backend.now += 50ms;
  };
  const Clock::time_point start = backend.now;
  Run(Frames(4));
  ASSERT_EQ(backend.sleeps.size(), 3u);
  const auto late = backend.sleeps[1];
  EXPECT_GT(late - start, 50ms) << "the late frame's slot starts when it ended";
  EXPECT_NEAR(std::chrono::duration<double>(backend.sleeps[2] - late).count(), 1 / 60.0, 1e-6);
}

TEST_F(HostLoopTest, AScriptStepsExactlyASixtiethAndTheRunEndsJustAfterItsLastEvent) {
  backend.drawCost = 30ms;  // the real clock does not matter under a script
  // A count of 0 sets no frame limit, so the script's last event decides the end.
  RunOptions options = Frames(0);
  options.script = Script("at 0.05 down 540 960\nat 0.1 shot mid.png\nat 0.2 up\n");
  ChangeEveryFrame();
  Run(std::move(options));
  ASSERT_FALSE(hook->steps.empty());
  for (float step : hook->steps) EXPECT_FLOAT_EQ(step, 1.f / 60.f);
  // At a sixtieth a frame, 0.1 s is reached on frame 6 and 0.2 s on frame 12. Each frame changes
  // the picture, so in the shot check the draw number equals the frame number.
  EXPECT_EQ(stats.frames, 13) << "the last event on the 12th frame, one more, then the end";
  EXPECT_NEAR(world.GetClock().realtime, 13 / 60.0, 1e-4);
  EXPECT_FALSE(engine::Input::Of(world).PointerHeld()) << "the release was played";
  ASSERT_EQ(backend.shots.size(), 1u);
  EXPECT_EQ(backend.shots[0], "mid.png");
  EXPECT_EQ(backend.shotAtDraw[0], 6) << "the frame reaching 0.1 s";
}

TEST_F(HostLoopTest, ScreenshotsAreTakenOfAFreshDrawEvenWhenNothingChanged) {
  RunOptions options = Frames(5);
  options.screenshot = "last.png";
  options.script = Script("at 0.03 shot early.png\n");
  engine::LogCapture log;
  EXPECT_EQ(Run(std::move(options)), 0);
  EXPECT_EQ(backend.shots, (std::vector<std::filesystem::path>{"early.png", "last.png"}));
  // 0.03 s is passed in the second frame, at 2/60 = 0.033 s. The frames between the shots draw
  // nothing, so the last shot falls on the third draw.
  EXPECT_EQ(backend.shotAtDraw, (std::vector<int>{2, 3}));
  EXPECT_EQ(backend.presents, 3) << "the first frame and one for each shot";
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "screenshot: last.png"));
}

TEST_F(HostLoopTest, AScreenshotThatCannotBeSavedOrIsNeverReachedFailsTheRun) {
  backend.shotsSucceed = false;
  RunOptions options = Frames(3);
  options.screenshot = "last.png";
  EXPECT_EQ(Run(options), 1);

  backend = RecordingBackend{};
  // The quit comes with the third poll, before that frame is stepped, so two frames are finished
  // and the screenshot due on the third is missing; that too makes the exit code 1.
  backend.onPoll = [](int poll) { return PollResult{.quit = poll == 3}; };
  engine::LogCapture log;
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(stats.frames, 2);
  EXPECT_TRUE(backend.shots.empty());
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "screenshot: the window closed after 2 of 3 frames; none saved"));
}

TEST_F(HostLoopTest, WritesTheSceneDumpAtExit) {
  engine::TempDir dir("host-dump");
  RunOptions options = Frames(3);
  options.dump = dir.Path() / "dump.json";
  EXPECT_EQ(Run(options), 0);
  std::ifstream in(options.dump);
  const nlohmann::json dump = nlohmann::json::parse(in);
  const nlohmann::json& box = dump["scenes"][0]["objects"][0]["children"][0];
  EXPECT_EQ(box["name"], "box");
  // The box is centred on (540, 960), so its bottom-left is 540 - 100 = 440 and 960 - 50 = 910.
  // Components are listed in the order they were added: the rect at 0, the image at 1.
  EXPECT_EQ(box["rect"], (nlohmann::json{{"x", 440.0}, {"y", 910.0}, {"w", 200.0}, {"h", 100.0}}));
  EXPECT_EQ(box["components"][1]["type"], "Image");
}

TEST_F(HostLoopTest, TheWindowsFocusIsHeldFromTheStartPassedOnInOrderAndLostAtTheEnd) {
  backend.onPoll = [](int poll) {
    PollResult r;
    if (poll == 2) r.focus = {false, true, false};  // a blip within one frame is kept
    if (poll == 3) r.focus = {true};
    return r;
  };
  HostLoop loop(backend, world, Frames(4));
  std::vector<bool> heard;
  loop.onFocusChanged = [&](bool hasFocus) { heard.push_back(hasFocus); };
  loop.Run();
  // The first true comes from the start of the run and the last false from its end; the middle
  // four are poll 2's three changes and poll 3's one.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(HostLoopTest, AQuitEndsTheRunWithTheFocusLostAndTheDumpWritten) {
  engine::TempDir dir("host-quit");
  RunOptions options = Frames(0);
  options.dump = dir.Path() / "dump.json";
  backend.onPoll = [](int poll) { return PollResult{.quit = poll == 4}; };
  HostLoop loop(backend, world, options);
  std::vector<bool> heard;
  loop.onFocusChanged = [&](bool hasFocus) { heard.push_back(hasFocus); };
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(loop.Stats().frames, 3);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(std::filesystem::exists(options.dump));
}

TEST_F(HostLoopTest, TheAppsQuitRequestEndsTheRunAfterThatFrame) {
  bool asked = false;
  // The request is checked after the frame that raised it, so frame 3 is completed and counted,
  // whereas a quit from the backend drops the frame it was polled for.
  hook->fn = [&](int frame) { asked = frame == 3; };
  HostLoop loop(backend, world, Frames(10));
  loop.quitRequested = [&] { return asked; };
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(loop.Stats().frames, 3);
  EXPECT_EQ(backend.polls, 3) << "no poll after the request";
}

TEST_F(HostLoopTest, AFixedStepStepsASixtiethWhateverTheClockSays) {
  // A draw of 30 ms outlasts the 16.7 ms slot, so steps taken from the clock would come out longer
  // than a sixtieth.
  backend.drawCost = 30ms;
  RunOptions options = Frames(5);
  options.fixedStep = true;
  ChangeEveryFrame();
  Run(std::move(options));
  ASSERT_EQ(hook->steps.size(), 5u);
  for (float step : hook->steps) EXPECT_FLOAT_EQ(step, 1.f / 60.f);
}

// SIGTERM and SIGINT, raised in the process, as `kill` would send them.
class HostLoopStopSignal : public HostLoopTest, public testing::WithParamInterface<int> {
 protected:
  // Must be installed before a test raises anything: the default action of both signals ends the
  // process, and the test run with it.
  HostLoopStopSignal() { StopSignal::Install(); }
  ~HostLoopStopSignal() override { StopSignal::Clear(); }
};

TEST_P(HostLoopStopSignal, EndsTheRunAfterThatFrameAsAQuitDoes) {
  engine::TempDir dir("host-signal");
  RunOptions options = Frames(10);
  options.dump = dir.Path() / "dump.json";
  hook->fn = [](int frame) {
    if (frame == 3) std::raise(GetParam());
  };
  HostLoop loop(backend, world, options);
  std::vector<bool> heard;
  loop.onFocusChanged = [&](bool hasFocus) { heard.push_back(hasFocus); };
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(loop.Stats().frames, 3);
  EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "the focus is lost, so the torch goes out";
  EXPECT_TRUE(std::filesystem::exists(options.dump));
}

TEST_P(HostLoopStopSignal, CutsASleepShort) {
  std::thread sender([] {
    std::this_thread::sleep_for(50ms);
    // On POSIX, raise in a threaded program signals the calling thread, here the sender, so the
    // sleep in the main thread has to end without having been interrupted itself.
    std::raise(GetParam());
  });
  const auto start = Clock::now();
  StopSignal::SleepUntil(start + 30s);
  sender.join();
  EXPECT_LT(Clock::now() - start, 10s);
  EXPECT_EQ(StopSignal::Received(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, HostLoopStopSignal, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& p) {
                           return std::string(p.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

TEST_F(HostLoopTest, WhatTheBackendOrAComponentThrowsIsLoggedAndTheLoopGoesOn) {
  ChangeEveryFrame();
  backend.onDraw = [](int draw) {
    if (draw == 2) throw std::runtime_error("draw failed");
  };
  backend.onPoll = [](int poll) -> PollResult {
    if (poll == 4) throw std::runtime_error("poll failed");
    return {};
  };
  // Replaces the function set by ChangeEveryFrame, so it changes the colour itself, and does so
  // before throwing: frame 5 still has a new picture to present, and the one lost is frame 2's.
  hook->fn = [this](int frame) {
    image->color.g = static_cast<float>(frame % 2);
    if (frame == 5) throw std::logic_error("update failed");
  };
  engine::LogCapture log;
  HostLoop loop(backend, world, Frames(7));
  loop.onFocusChanged = [](bool hasFocus) {
    if (!hasFocus) throw std::runtime_error("focus hook failed");
  };
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(loop.Stats().frames, 7);
  EXPECT_EQ(loop.Stats().presented, 6) << "all but the frame whose draw threw";
  EXPECT_TRUE(backend.draws[2]) << "after a failed draw the next is drawn afresh";
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "frame: uncaught exception: draw failed"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "events: uncaught exception: poll failed"));
  EXPECT_TRUE(log.Contains("update failed"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "focus lost: uncaught exception: focus hook failed"));
}

TEST_F(HostLoopTest, LogsTheFirstFrameAndTheRunsStatistics) {
  ChangeEveryFrame();
  backend.drawCost = 4ms;
  RunOptions options = Frames(3);
  // The 100 ms before the loop plus the 4 ms first draw give 104.0 ms. The run itself lasts two
  // slots of 16.7 ms and 4 ms of work, 37.3 ms, printed as 0.04 s.
  options.startedAt = backend.now - 100ms;
  engine::LogCapture log;
  Run(options);
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "first frame after 104.0 ms"));
  // Three frames at 1/60 s slots, the last not waited for: 2/60 s and the last frame's work.
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "frames: 3 in 0.04 s, 3 presented, mean frame work 4.00 ms"));
}

TEST_F(HostLoopTest, TheAfterFirstFrameHookRunsOnceAfterThatFramesPresentAndWhatItThrowsIsLogged) {
  ChangeEveryFrame();
  HostLoop loop(backend, world, Frames(3));
  std::vector<int> presentsSeen;
  loop.afterFirstFrame = [&] {
    presentsSeen.push_back(backend.presents);
    throw std::runtime_error("late start failed");
  };
  engine::LogCapture log;
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(presentsSeen, std::vector<int>{1});
  EXPECT_EQ(loop.Stats().frames, 3);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "after the first frame: uncaught exception: late start failed"));
}

TEST_F(HostLoopTest, RunsOneFrameATimeForACallerThatPacesItself) {
  HostLoop loop(backend, world, Frames(3));
  int focusLost = 0;
  // Adds 1 for a loss and 0 for a gain, so a second Finish that ended the run again would show as
  // 2.
  loop.onFocusChanged = [&](bool hasFocus) { focusLost += !hasFocus; };
  backend.now += 5s;  // the caller's first frame comes a while after the loop was made
  // Tick returns whether another frame is to follow, so the third call, reaching the limit of 3,
  // returns false. Sleeping is left to the caller, who gets the time from WakeAt.
  EXPECT_TRUE(loop.Tick());
  EXPECT_FLOAT_EQ(hook->steps.at(0), 0.f) << "the run's clock starts with its first frame";
  EXPECT_TRUE(loop.WakeAt().has_value());
  EXPECT_TRUE(loop.Tick());
  EXPECT_FALSE(loop.Tick()) << "the last frame";
  EXPECT_TRUE(backend.sleeps.empty()) << "Tick never sleeps";
  EXPECT_EQ(loop.Finish(), 0);
  EXPECT_EQ(loop.Finish(), 0);
  EXPECT_EQ(focusLost, 1) << "the run ends once";
  EXPECT_EQ(loop.Stats().frames, 3);
}

// ---- frames that would change nothing

// Resumes after a wait and notes the game and real time it resumed at.
class Waiter : public engine::Component {
 public:
  double resumedAt = -1, resumedAtReal = -1;
  bool real = false;

 protected:
  void OnStart() override { StartRoutine("wait", Wait()); }
  engine::Routine Wait() {
    if (real)
      co_await engine::WaitRealtime(2.f);
    else
      co_await engine::Wait(2.f);
    resumedAt = GetWorld().GetClock().time;
    resumedAtReal = GetWorld().GetClock().realtime;
  }
};

class IdleLoopTest : public HostLoopTest {
 protected:
  // With the hook no longer asking for frames, the loop is free to wait while the scene is quiet.
  IdleLoopTest() { hook->needsFrames = false; }
  // An open-ended run, ended once the world's realtime passes `seconds`.
  int RunFor(double seconds, std::optional<engine::InputScript> script = {}) {
    // The frame limit is left unset, since a bounded run does not skip. The quit check reads the
    // world's realtime, which advances over skipped frames too and is not reset between runs, so
    // `seconds` is an absolute reading.
    RunOptions options;
    options.startedAt = backend.now;
    options.script = std::move(script);
    options.longestIdle = 500ms;
    HostLoop loop(backend, world, std::move(options));
    loop.quitRequested = [&] { return world.GetClock().realtime >= seconds; };
    const int code = loop.Run();
    stats = loop.Stats();
    return code;
  }
};

TEST_F(IdleLoopTest, RoutineWaitsInGameAndRealTimeResumeInTheFrameTheyAreDueAcrossSkippedFrames) {
  for (const bool real : {false, true}) {
    SCOPED_TRACE(real ? "real time" : "game time");
    engine::World w;
    Waiter& waiter = w.CreateObject("waiter").AddComponent<Waiter>();
    waiter.real = real;
    RecordingBackend b;
    RunOptions options;
    options.startedAt = b.now;
    HostLoop loop(b, w, std::move(options));
    loop.quitRequested = [&] { return w.GetClock().realtime >= 5; };
    loop.Run();
    // The bounds allow one frame of lateness: due at 2 s, resumed before 2.0167 s. A loop that
    // slept past the due time would miss the upper bound; one that stepped at 60 a second would
    // need about 300 frames for the 5 s.
    EXPECT_GE(waiter.resumedAt, 2.0);
    EXPECT_LT(waiter.resumedAt, 2.0 + 1.0 / 60);
    EXPECT_GE(waiter.resumedAtReal, 2.0);
    EXPECT_LT(loop.Stats().frames, 30) << "frames were stepped that changed nothing";
    EXPECT_GT(loop.Stats().idleWaits, 0);
    // Real and game time stay together across the jumps.
    EXPECT_NEAR(w.GetClock().time, w.GetClock().realtime, 1e-6);
  }
}

TEST_F(IdleLoopTest, AQuietSceneWaitsAtMostTheLongestIdleAndInputWakesItAtOnce) {
  const Clock::time_point start = backend.now;
  // 1.2 s is no multiple of the 500 ms idle limit, so a frame at exactly that time has to come
  // from the input ending the wait.
  backend.inputAt = start + 1200ms;
  backend.onPoll = [&](int) {
    // exchange clears the flag as it reads it, so the key is pressed in a single poll.
    if (std::exchange(backend.inputArrived, false)) {
      engine::Input::Of(world).KeyDown(engine::Key::Space);
      engine::Input::Of(world).KeyUp(engine::Key::Space);
    }
    return PollResult{};
  };
  std::vector<double> keyFrames;
  hook->fn = [&](int) {
    if (engine::Input::Of(world).KeyPressedThisFrame(engine::Key::Space))
      keyFrames.push_back(world.GetClock().realtime);
  };
  RunFor(3);
  ASSERT_EQ(keyFrames.size(), 1u);
  EXPECT_NEAR(keyFrames[0], 1.2, 1e-6) << "the key's frame came late";
  for (std::size_t i = 1; i < backend.waits.size(); ++i)
    EXPECT_LE(backend.waits[i] - backend.waits[i - 1], 500ms + 1ms + 1s / 60);
  EXPECT_GT(stats.idleWaits, 3);
  EXPECT_LT(stats.frames, 20);
}

TEST_F(IdleLoopTest, NothingIsSkippedWhileSomethingAnimatesOrInABoundedOrScriptedRun) {
  // A script's run is frame-exact: every step a sixtieth, each event in its frame.
  RunFor(1e9, Script("at 0.5 down 540 960\nat 1.0 up\n"));
  EXPECT_EQ(stats.idleWaits, 0);
  EXPECT_GE(stats.frames, 60);
  // Checked before the next runs, whose steps follow the clock and are appended to the same list.
  for (float step : hook->steps) EXPECT_FLOAT_EQ(step, 1.f / 60.f);

  Run(Frames(30));
  EXPECT_EQ(stats.idleWaits, 0);
  EXPECT_EQ(stats.frames, 30);

  hook->needsFrames = true;
  // The earlier runs have already moved the world's clock on, so one more second is counted from
  // its present reading; at 60 a second that is about 60 frames.
  RunFor(world.GetClock().realtime + 1);
  EXPECT_EQ(stats.idleWaits, 0);
  EXPECT_GE(stats.frames, 59);
}

TEST_F(IdleLoopTest, ABackendThatCannotWaitOnEventsSleepsInstead) {
  // The default WaitUntil of a backend sleeps; the recording one counts it as a wait.
  struct Sleeper : RecordingBackend {
    // Goes past RecordingBackend's own version to the base one, so waits stays empty while the
    // loop still counts its idle waits.
    void WaitUntil(Clock::time_point t) override { HostBackend::WaitUntil(t); }
  } sleeper;
  engine::World w;
  RunOptions options;
  options.startedAt = sleeper.now;
  HostLoop loop(sleeper, w, std::move(options));
  loop.quitRequested = [&] { return w.GetClock().realtime >= 2; };
  loop.Run();
  EXPECT_TRUE(sleeper.waits.empty());
  EXPECT_GT(loop.Stats().idleWaits, 0);
  EXPECT_LT(loop.Stats().frames, 20);
}

// A backend on the real clock whose waits really sleep, as a headless platform's do.
struct SleepingBackend : HostBackend {
  PollResult Poll(engine::World&) override { return {}; }
  void Draw(const engine::DrawList&, bool) override {}
  void Present() override {}
  bool SaveScreenshot(const std::filesystem::path&) override { return true; }
  bool VsyncPaces() const override { return false; }
};

TEST(HostLoopWake, AWakeFromAnotherThreadEndsAnIdleWaitAtOnceWhetherItCameBeforeOrDuringIt) {
  // Without a delay the wake can arrive before the loop waits; with 150 ms it can arrive during
  // the wait.
  for (const auto delay : {0ms, 150ms}) {
    SCOPED_TRACE(delay.count());
    SleepingBackend backend;
    engine::World world;
    RunOptions options;
    // Far beyond the 10 s checked below, so the idle limit cannot end the wait in time in place of
    // the wake.
    options.longestIdle = 60s;
    HostLoop loop(backend, world, std::move(options));
    std::atomic<bool> handedOver{false};
    loop.quitRequested = [&] { return handedOver.load(); };
    const Clock::time_point start = Clock::now();
    std::thread producer([&] {
      std::this_thread::sleep_for(delay);
      // The flag is set before the wake. The other way round, the loop could wake, still read
      // false and go back to waiting for up to 60 s.
      handedOver = true;
      world.Wake();
    });
    loop.Run();
    producer.join();
    EXPECT_LT(Clock::now() - start, 10s) << "the loop slept through the wake";
  }
}

}  // namespace
}  // namespace host
