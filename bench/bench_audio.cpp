// The sound device's Play: on the open mixer (the floor), and the first Play after a rest,
// which opens the mixer again before it starts the voice. SDL's dummy driver unless
// SDL_AUDIODRIVER names another.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/engine/core/Log.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace {

const std::filesystem::path kClip = std::filesystem::path(LIGHTER_GENERATED_DIR) / "sound" / "click.wav";

void BM_Play(benchmark::State& state) {
  const bool afterRest = state.range(0) != 0;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Log::SetQuiet(true);
  auto device = sdl::SdlAudioDevice::Open(afterRest ? std::chrono::milliseconds(1) : std::chrono::hours(1));
  auto* sdlDevice = dynamic_cast<sdl::SdlAudioDevice*>(device.get());
  if (!sdlDevice) return state.SkipWithError("no SDL audio device");
  const engine::VoiceId voice = device->CreateVoice(device->LoadClip(kClip, "click"));
  for (auto _ : state) {
    state.PauseTiming();
    device->Stop(voice);
    for (int i = 0; afterRest && i < 1000 && !sdlDevice->Resting(); ++i) SDL_Delay(1);
    state.ResumeTiming();
    device->Play(voice);
  }
  state.SetLabel(afterRest ? std::string("after a rest, ") + sdlDevice->DriverName() : sdlDevice->DriverName());
}
BENCHMARK(BM_Play)->ArgName("after_rest")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
