/*
 * Opens a capture device, unpauses it so that samples pile up in SDL's queue, and hands them over
 * when the caller asks. A nonzero device_ is the one sign of being open: Open returns early on it,
 * and Close and Read do nothing without it. Each successful Open holds one reference on SDL's
 * audio subsystem, which Close gives back.
 */
#include "platform/sdl/SdlCapture.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/engine/core/Log.h"

namespace sdl {
namespace {

constexpr int kCaptureFrames = 512;
// A frame that stalls (a load, a debugger) leaves a backlog; only its last half second is
// worth hearing, and a breath that long ago is over.
constexpr double kCaptureBacklogSeconds = 0.5;

}  // namespace

SdlCapture::~SdlCapture() { Close(); }

bool SdlCapture::Open(int rate) {
  if (device_ != 0) return true;
  if (rate <= 0) return false;
  // Warns on the first failure only; later calls still try the device again, quietly.
  auto fail = [this](const std::string& why) {
    if (!failedBefore_)
      engine::Log::Warning("microphone: not available (" + why + "); the flame does not hear breaths this run");
    failedBefore_ = true;
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kCaptureFrames;
  want.callback = nullptr;  // queued: the frame dequeues
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (id == 0) {
    // The message is copied before the subsystem is released, since later SDL calls may replace
    // it.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why.empty() ? "no capture device" : why);
  }
  device_ = id;
  rate_ = have.freq;
  const char* driver = SDL_GetCurrentAudioDriver();
  const char* name = SDL_GetNumAudioDevices(1) > 0 ? SDL_GetAudioDeviceName(0, 1) : nullptr;
  engine::Log::Info("microphone: opened '" + std::string(name ? name : "default") + "' on the " +
                    (driver ? driver : "?") + " driver, " + std::to_string(have.freq) + " Hz mono float, " +
                    std::to_string(have.samples) + "-sample blocks");
  // SDL opens a device paused, so nothing is queued until this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlCapture::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void SdlCapture::Read(std::vector<float>& out) {
  if (device_ == 0) return;
  const Uint32 queued = SDL_GetQueuedAudioSize(device_);
  if (queued < sizeof(float)) return;
  scratch_.resize(queued / sizeof(float));
  const Uint32 got = SDL_DequeueAudio(device_, scratch_.data(), static_cast<Uint32>(scratch_.size() * sizeof(float)));
  const std::size_t count = got / sizeof(float);
  // At 48000 Hz keep is 24000, so of 30000 samples the oldest 6000 are dropped. The rest is
  // appended to out, which is not cleared here.
  const auto keep = static_cast<std::size_t>(kCaptureBacklogSeconds * rate_);
  const std::size_t from = count > keep ? count - keep : 0;
  out.insert(out.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(from),
             scratch_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace sdl
