// The main scene's screens and the transitions between them, at 540x960 on the software
// renderer, beside the floor (a bare SDL frame at the same size: BareSdlFrame.h). The policy
// is already accepted and the splash is waited out; each frame is the world's step, the draw
// list, a repaint of what changed and the present, as the app's frame.
//
// BM_Screen: a screen's steady frame (the start screen and the chooser at rest, the lighter
// open, lit and sparking).
// BM_Transition: the frames of one transition, from the one whose input starts it to the one
// that settles it (both screens take input again), reached by the same taps and back keys as
// a player's: play, "Light it", back, back. Its time is the whole transition's work; counters:
//   mean_ms        the mean frame
//   worst_ms       the slowest frame of the transition (each frame's median over the iterations)
//   max_ms         the slowest frame seen at all (noise included)
//   first_worst_ms the slowest frame the first time the world ever made that transition
//   frames         frames per transition
// Interstitials are never answered (see NoInterstitials), the banner is up as in the app. The
// store is fresh, so the back from the lighter asks for the rate-us dialog on a first
// launch, which never shows it: every run is the same.
//
// The program ends with every screen's and transition's frame over the floor's, and whether
// every transition frame fits a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BareSdlFrame.h"
#include "LitLighter.h"
#include "MedianReporter.h"
#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/RoundSpin.h"
#include "app/scene/MainScene.h"
#include "app/shell/PolicyAccept.h"
#include "app/shell/StartScreen.h"
#include "platform/adsdk/AdsOptions.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/SceneRenderer.h"
#include "platform/sdl/SdlBackend.h"

namespace {

using bench::kDt;
constexpr int kWidth = 540;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

enum Screen { kStart = 0, kChooser = 1, kLighter = 2 };

// The four transitions in the order a player makes them, each ending where the next begins.
struct Leg {
  const char* name;
  const char* what;
  Screen from, to;
};
constexpr Leg kLegs[] = {
    {"start_to_chooser", "start -> chooser (push)", kStart, kChooser},
    {"chooser_to_lighter", "chooser -> lighter (cover)", kChooser, kLighter},
    {"lighter_to_chooser", "lighter -> chooser (back: fade, rate-us)", kLighter, kChooser},
    {"chooser_to_start", "chooser -> start (cover)", kChooser, kStart},
};
constexpr int kLegCount = static_cast<int>(std::size(kLegs));

// The ads of bench::Assets() with the banner up, but no interstitial ever answered: a
// transition 20 game seconds in would otherwise open one over the screens, whose frames are
// the advert's and whose back key it takes.
engine::Platform NoInterstitials() {
  engine::Platform platform = bench::Assets();
  auto ads = std::make_shared<adsdk::AdsOptions>(*platform.services.Find<adsdk::AdsOptions>());
  adsdk::AdsConfig config;
  config.primary.interstitial.neverAnswers = 1;
  config.secondary.interstitial.neverAnswers = 1;
  ads->config = config;
  platform.services.Provide(std::move(ads));
  return platform;
}

// The main scene on an offscreen host, moved from screen to screen as a player would.
class MainApp {
 public:
  MainApp() : host_(bench::OpenHost(kWidth)) {
    if (!host_) return;
    world_ = std::make_unique<engine::World>(NoInterstitials());
    // The sprites at the window's size, as the app decodes them.
    engine::Resources::Of(*world_).SetRasterScale(static_cast<float>(kWidth) / 1080.f);
    world_->Store().SetInt(app::PolicyAccept::kStoreKey, 1);
    world_->Service<engine::EventSystem>();
    app::BuildMainScene(*world_, {});
    hub_ = app::StartScreen::Inst();
    // The splash (3 s), then the start screen's entrance.
    for (int i = 0; i < 4 * 60; ++i) Frame();
  }
  ~MainApp() {
    world_.reset();  // before the host it draws with
  }

  bool Ok() const { return world_ && hub_ && hub_->screenCanvasGroup.size() == 3; }
  double Frame() {
    const auto start = std::chrono::steady_clock::now();
    if (wheel_) wheel_->WheelStep(-20);
    world_->Step(kDt);
    engine::BuildDrawList(*world_, list_);
    host_->Draw(list_, false);
    host_->Present();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  // The next transition's frames in ms, from the one its input reaches to the one that
  // settles it; empty if it never settled. Then a second at rest on the new screen (the
  // lighter lit), untimed.
  std::vector<double> NextLeg() {
    const Leg& leg = kLegs[next_];
    engine::Input& input = engine::Input::Of(*world_);
    std::vector<double> frames;
    if (leg.from == kLighter || leg.to == kStart) {
      input.KeyDown(engine::Key::Escape);
      frames.push_back(Frame());
      input.KeyUp(engine::Key::Escape);
      wheel_ = nullptr;
    } else {
      const engine::Vec2 at = Canvas(leg.to == kChooser ? engine::Vec2{540, 1350} : engine::Vec2{540, 1520});
      input.PointerDown(at);
      Frame();
      input.PointerUp(at);
      frames.push_back(Frame());
    }
    engine::CanvasGroup* show = hub_->screenCanvasGroup[leg.to].Get();
    engine::CanvasGroup* hide = hub_->screenCanvasGroup[leg.from].Get();
    while (!(show->interactable && hide->interactable && !hide->Owner().ActiveSelf())) {
      if (frames.size() > 120) return {};
      frames.push_back(Frame());
    }
    next_ = (next_ + 1) % kLegCount;
    if (leg.to == kLighter) Light();
    for (int i = 0; i < 60; ++i) Frame();
    return frames;
  }

  // Makes transitions until the next one is `leg`; false if one never settled.
  bool GoTo(int leg) {
    for (int i = 0; i < kLegCount && next_ != leg; ++i)
      if (NextLeg().empty()) return false;
    return next_ == leg;
  }

 private:
  // A point in the reference canvas, measured from the top left as a script's.
  engine::Vec2 Canvas(engine::Vec2 p) const { return {p.x, world_->CanvasSize().y - p.y}; }

  // The lid open and the flame lit, the wheel struck every frame, as LitLighter.
  void Light() {
    world_->FindFirst<app::CoverLighter>(false)->openCover.SetValue(1);
    world_->FindFirst<app::Flame>(false)->isOn.SetValue(true);
    wheel_ = world_->FindFirst<app::RoundSpin>(false);
  }

  std::unique_ptr<sdl::SdlBackend> host_;
  std::unique_ptr<engine::World> world_;
  engine::DrawList list_;
  app::StartScreen* hub_ = nullptr;
  app::RoundSpin* wheel_ = nullptr;
  int next_ = 0;  // index in kLegs
};

// The leg after the first one that ends on `screen`: once it is the next, the app is there.
int LegTo(Screen screen) {
  for (int i = 0; i < kLegCount; ++i)
    if (kLegs[i].to == screen) return (i + 1) % kLegCount;
  return 0;
}

void BM_Screen(benchmark::State& state, Screen screen) {
  MainApp app;
  if (!app.Ok()) return state.SkipWithError("no SDL host or no main scene");
  if (screen != kStart && !app.GoTo(LegTo(screen))) return state.SkipWithError("a transition never settled");
  for (int i = 0; i < 10; ++i) app.Frame();
  for (auto _ : state) app.Frame();
}

void BM_Transition(benchmark::State& state, int leg) {
  MainApp app;
  if (!app.Ok()) return state.SkipWithError("no SDL host or no main scene");
  // The first time: art decoded or baked when a screen is first shown lands here.
  if (!app.GoTo(leg)) return state.SkipWithError("a transition never settled");
  const std::vector<double> first = app.NextLeg();
  std::vector<std::vector<double>> byFrame;  // each frame index's times over the iterations
  double max = 0, frames = 0, total = 0;
  for (auto _ : state) {
    if (!app.GoTo(leg)) return state.SkipWithError("a transition never settled");
    const std::vector<double> times = app.NextLeg();
    if (times.empty()) return state.SkipWithError("the transition never settled");
    double sum = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
      if (byFrame.size() <= i) byFrame.emplace_back();
      byFrame[i].push_back(times[i]);
      sum += times[i];
      max = std::max(max, times[i]);
    }
    frames += static_cast<double>(times.size());
    total += sum;
    state.SetIterationTime(sum / 1000.0);
  }
  double worst = 0;
  for (std::vector<double>& v : byFrame) {
    std::sort(v.begin(), v.end());
    worst = std::max(worst, v[v.size() / 2]);
  }
  state.counters["mean_ms"] = frames > 0 ? total / frames : 0;
  state.counters["worst_ms"] = worst;
  state.counters["max_ms"] = max;
  state.counters["first_worst_ms"] = first.empty() ? 0 : *std::max_element(first.begin(), first.end());
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
}

void BM_FloorFrame(benchmark::State& state) { RunFloorFrames(state, kWidth); }

struct ScreenName {
  const char* name;
  const char* what;
  Screen screen;
};
constexpr ScreenName kScreens[] = {
    {"start", "start screen", kStart},
    {"chooser", "chooser", kChooser},
    {"lighter_lit", "lighter, lit and sparking", kLighter},
};

void Register() {
  for (const ScreenName& s : kScreens)
    benchmark::RegisterBenchmark((std::string("BM_Screen/") + s.name).c_str(), BM_Screen, s.screen)
        ->Unit(benchmark::kMillisecond);
  for (int i = 0; i < kLegCount; ++i)
    benchmark::RegisterBenchmark((std::string("BM_Transition/") + kLegs[i].name).c_str(), BM_Transition, i)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FloorFrame", BM_FloorFrame)->Unit(benchmark::kMillisecond);
}

void PrintSummary(const bench::MedianReporter& r) {
  const double floor = r.Median("BM_FloorFrame");
  if (floor <= 0) return;
  std::printf("\nat %dx%d, over the bare SDL floor frame (%.3f ms), medians:\n", kWidth, kWidth * 16 / 9, floor);
  for (const ScreenName& s : kScreens) {
    const double t = r.Median(std::string("BM_Screen/") + s.name);
    if (t > 0) std::printf("  %-42s %7.3f ms  %6.2f x floor\n", s.what, t, t / floor);
  }
  bool measured = false, fits = true;
  double worstOfAll = 0;
  for (const Leg& leg : kLegs) {
    const std::string name = std::string("BM_Transition/") + leg.name;
    const double mean = r.Median(name, "mean_ms");
    if (mean <= 0) continue;
    const double worst = r.Median(name, "worst_ms"), first = r.Median(name, "first_worst_ms");
    std::printf(
        "  %-42s mean %7.3f ms (%5.2f x floor), worst %7.3f ms (%5.2f x), first time worst %7.3f ms, %.0f frames\n",
        leg.what, mean, mean / floor, worst, worst / floor, first, r.Median(name, "frames"));
    measured = true;
    worstOfAll = std::max({worstOfAll, worst, first});
    fits = fits && worst <= kFrameBudgetMs && first <= kFrameBudgetMs;
  }
  if (measured)
    std::printf("every transition frame within a 60 Hz frame (%.1f ms) at %dx%d: %s (worst %.3f ms)\n", kFrameBudgetMs,
                kWidth, kWidth * 16 / 9, fits ? "yes" : "NO", worstOfAll);
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return bench::RunWithMedians(argc, argv, [](const bench::MedianReporter& r) { PrintSummary(r); });
}
