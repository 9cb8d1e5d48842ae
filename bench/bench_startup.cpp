// Start-up of the real app, one process per iteration: time to the first frame (as the app
// logs it, from main) with an empty raster cache and a filled one, beside the floor: this
// program re-run as a bare SDL window that uploads one full-window texture and presents it.
// Counters: peak_rss_MiB (the process's maximum resident set), process_ms (fork to exit).
// Run it under a display (xvfb-run) or it uses the offscreen driver, as the app does. The app's
// own clock starts in main, the floor's likewise. With LIGHTER_BENCH_BEFORE naming another
// build of the app (the one before a change), that build runs too, interleaved with the rest.
// BM_AppAllScreens plays bench/all_screens.txt, one run of the app through every screen of the
// main scene from a fresh store (policy panel, splash, start screen, chooser, lit lighter, back
// twice) with a filled raster cache: its peak_rss_MiB is the app's peak with all screens loaded.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string self;  // this program, for the floor's runs

struct Run {
  double firstFrameMs = -1;
  double peakRssMiB = 0;
  double processMs = 0;
};

// Runs `args`, collecting its output; the first frame is read from its "first frame after" line.
Run Spawn(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Run run;
  run.processMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (const auto at = text.find("first frame after "); at != std::string::npos)
    run.firstFrameMs = std::atof(text.c_str() + at + std::strlen("first frame after "));
  return run;
}

void Report(benchmark::State& state, const std::vector<Run>& runs) {
  double rss = 0, process = 0;
  for (const Run& r : runs) {
    rss = std::max(rss, r.peakRssMiB);
    process += r.processMs;
  }
  state.counters["peak_rss_MiB"] = rss;
  state.counters["process_ms"] = runs.empty() ? 0 : process / static_cast<double>(runs.size());
}

// One iteration's first frame as the benchmark's time; a run that logged none fails the bench.
bool Time(benchmark::State& state, const Run& run, std::vector<Run>& runs) {
  if (run.firstFrameMs < 0) {
    state.SkipWithError("the run logged no first frame");
    return false;
  }
  state.SetIterationTime(run.firstFrameMs / 1000.0);
  runs.push_back(run);
  return true;
}

std::vector<std::string> AppArgs(const std::string& app, const fs::path& dir) {
  return {app, "--frames", "1", "--data-dir", (dir / "data").string(), "--cache-dir", (dir / "cache").string()};
}

fs::path Scratch(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("lighter-bench-startup-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void BM_BareSdlWindowFloor(benchmark::State& state) {
  std::vector<Run> runs;
  for (auto _ : state)
    if (!Time(state, Spawn({self, "--bare-floor"}), runs)) break;
  Report(state, runs);
}

void AppFirstFrameColdCache(benchmark::State& state, const std::string& app, const char* name) {
  const fs::path dir = Scratch(name);
  std::vector<Run> runs;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir / "cache");
    state.ResumeTiming();
    if (!Time(state, Spawn(AppArgs(app, dir)), runs)) break;
  }
  Report(state, runs);
  fs::remove_all(dir);
}

void AppFirstFrameWarmCache(benchmark::State& state, const std::string& app, const char* name) {
  const fs::path dir = Scratch(name);
  Spawn(AppArgs(app, dir));  // fills the cache
  std::vector<Run> runs;
  for (auto _ : state)
    if (!Time(state, Spawn(AppArgs(app, dir)), runs)) break;
  Report(state, runs);
  fs::remove_all(dir);
}

void AppAllScreens(benchmark::State& state, const std::string& app, const char* name) {
  const fs::path dir = Scratch(name);
  Spawn(AppArgs(app, dir));  // fills the cache
  std::vector<Run> runs;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir / "data");  // a first launch: the policy panel and the splash
    state.ResumeTiming();
    std::vector<std::string> args = AppArgs(app, dir);
    args.erase(args.begin() + 1, args.begin() + 3);  // no --frames: the script's end ends the run
    args.insert(args.end(), {"--script", LIGHTER_ALL_SCREENS_SCRIPT});
    if (!Time(state, Spawn(args), runs)) break;
  }
  Report(state, runs);
  fs::remove_all(dir);
}

// Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true so that a
// change in the machine's load touches all of them alike.
void Register() {
  const auto add = [](const char* name, auto fn) {
    benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  add("BM_BareSdlWindowFloor", BM_BareSdlWindowFloor);
  add("BM_AppFirstFrameColdCache", [](benchmark::State& s) { AppFirstFrameColdCache(s, LIGHTER_APP, "cold"); });
  add("BM_AppFirstFrameWarmCache", [](benchmark::State& s) { AppFirstFrameWarmCache(s, LIGHTER_APP, "warm"); });
  // About ten seconds a run, paced as the script is.
  benchmark::RegisterBenchmark("BM_AppAllScreens", [](benchmark::State& s) { AppAllScreens(s, LIGHTER_APP, "all"); })
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  const char* before = std::getenv("LIGHTER_BENCH_BEFORE");
  if (!before || !*before) return;
  static const std::string app = fs::absolute(before).string();
  add("BM_BeforeFirstFrameColdCache", [](benchmark::State& s) { AppFirstFrameColdCache(s, app, "before-cold"); });
  add("BM_BeforeFirstFrameWarmCache", [](benchmark::State& s) { AppFirstFrameWarmCache(s, app, "before-warm"); });
}

// The floor: what any SDL app pays for its first full-window picture.
int BareFloor() {
  const auto start = std::chrono::steady_clock::now();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(chosen && *chosen) && !(x && *x) && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // As the app: the software renderer draws into the window's own surface, not through GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  constexpr int kW = 540, kH = 960;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kW, kH) : nullptr;
  if (!texture) return 1;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kW) * kH, 0xff203040u);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kW * 4);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  std::printf("first frame after %.1f ms\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--bare-floor") == 0) return BareFloor();
  self = fs::canonical("/proc/self/exe").string();
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
