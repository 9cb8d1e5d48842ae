// SDL_mixer voices: one mixer channel per playing voice, clips converted once to the device's
// format. Finished channels are noticed by polling; the audio thread only pauses SDL's device
// once the last one has ended, and tells the rest thread, which closes the mixer if nothing has
// played for a while.
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/audio/WavReader.h"
#include "platform/engine/core/Log.h"

namespace sdl {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 512;  // about 12 ms: taps must feel immediate
constexpr int kMixChannels = 16;

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The open device's SDL id, for the channel-finished callback (SDL_mixer has one device).
std::atomic<SDL_AudioDeviceID> gMixerDevice{0};
// The device the callback reports silence to.
std::atomic<SdlAudioDevice*> gDevice{nullptr};

// SDL_mixer keeps its device's id to itself: it is the one device that opened with it. SDL
// numbers devices from 1 and keeps few, so the range is short.
constexpr SDL_AudioDeviceID kMaxDeviceId = 64;
std::vector<bool> OpenDevices() {
  std::vector<bool> open(kMaxDeviceId + 1, false);
  for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id) open[id] = SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
  return open;
}

// Opens SDL_mixer on the audio subsystem's driver and finds the SDL device it opened: 0 when
// that is not known; nullopt when it does not open.
std::optional<SDL_AudioDeviceID> OpenMixer() {
  const std::vector<bool> before = OpenDevices();
  // No format changes allowed: SDL converts for us, so every clip is converted one way.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) != 0) return std::nullopt;
  const std::vector<bool> after = OpenDevices();
  SDL_AudioDeviceID id = 0;
  for (SDL_AudioDeviceID i = 1; i <= kMaxDeviceId; ++i)
    if (after[i] && !before[i]) id = id == 0 ? i : kMaxDeviceId + 1;
  return id > kMaxDeviceId ? 0 : id;  // more than one opened: not knowing which, pause none
}

// As sox names raw sample formats: encoding, bits and byte order.
std::string SampleFormatName(Uint16 format) {
  std::string name = SDL_AUDIO_ISFLOAT(format) ? "float" : SDL_AUDIO_ISSIGNED(format) ? "signed" : "unsigned";
  name.append(" ").append(std::to_string(SDL_AUDIO_BITSIZE(format))).append(" bit");
  if (SDL_AUDIO_BITSIZE(format) > 8) name += SDL_AUDIO_ISBIGENDIAN(format) ? " big-endian" : " little-endian";
  return name;
}

}  // namespace

bool SoundOutputLikely(const std::filesystem::path& devSnd, const std::filesystem::path& runtimeDir, bool serverNamed) {
  if (serverNamed) return true;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(devSnd, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with("pcm")) return true;
  if (runtimeDir.empty()) return false;
  for (const char* socket : {"pulse/native", "pipewire-0"})
    if (std::filesystem::exists(runtimeDir / socket, ec)) return true;
  return false;
}

SdlAudioDevice::SdlAudioDevice(int rate, std::uint16_t format, int channels, std::uint32_t sdlDevice,
                               std::chrono::milliseconds restAfter)
    : sdlDevice_(sdlDevice), rate_(rate), format_(format), channels_(channels), restAfter_(restAfter) {
  channelOwner_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kMixChannels)), 0);
  gMixerDevice = sdlDevice_;
  gDevice = this;
#ifndef __EMSCRIPTEN__
  // A browser page has one thread; its mixer stays open, paused while silent.
  rest_ = std::thread([this] { RestLoop(); });
#endif
  Mix_ChannelFinished([](int) { PauseIfSilent(); });
  std::lock_guard lock(lock_);
  PauseIfSilent();
}

SdlAudioDevice::~SdlAudioDevice() {
  {
    std::lock_guard lock(lock_);
    if (open_) Mix_ChannelFinished(nullptr);
  }
  gDevice = nullptr;
  {
    std::lock_guard lock(restLock_);
    ending_ = true;
  }
  restWake_.notify_one();
  if (rest_.joinable()) rest_.join();
  gMixerDevice = 0;
  if (open_) Mix_HaltChannel(-1);
  voices_.clear();  // frees the chunks before the mixer closes
  if (open_) Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<engine::AudioDevice> SdlAudioDevice::Open(std::chrono::milliseconds restAfter) {
  const auto tryOpen = [restAfter](bool announce = true) -> std::shared_ptr<engine::AudioDevice> {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    const std::optional<SDL_AudioDeviceID> id = OpenMixer();
    if (!id) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    std::shared_ptr<SdlAudioDevice> device(new SdlAudioDevice(rate, format, channels, *id, restAfter));
    // The format is named so a recording through the disk driver can be read back.
    if (announce)
      engine::Log::Info(std::string("sound through the ")
                            .append(device->DriverName())
                            .append(" driver: ")
                            .append(std::to_string(rate))
                            .append(" Hz, ")
                            .append(std::to_string(channels))
                            .append(" channels, ")
                            .append(SampleFormatName(format)));
    return device;
  };
  // A driver chosen by the user is tried as asked.
  const bool chosen = Env("SDL_AUDIODRIVER") != nullptr;
  const char* runtimeDir = Env("XDG_RUNTIME_DIR");
  if (!chosen && !SoundOutputLikely("/dev/snd", runtimeDir ? runtimeDir : "", Env("PULSE_SERVER") != nullptr)) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    auto device = tryOpen(false);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (device) {
      engine::Log::Info("sound: no sound card or sound server here; sound through the dummy driver");
      return device;
    }
  }
  if (auto device = tryOpen()) return device;
  engine::Log::Warning(std::string("no sound device (") + SDL_GetError() + "); trying the dummy driver");
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  auto device = tryOpen();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (device) return device;
  engine::Log::Warning(std::string("no dummy sound driver either (") + SDL_GetError() + "); running silent");
  return nullptr;
}

void SdlAudioDevice::PauseIfSilent() {
  // Paused channels count as playing to SDL_mixer; they hold no sound either.
  const int playing = Mix_Playing(-1);
  const SDL_AudioDeviceID id = gMixerDevice;
  if (id != 0 && playing <= Mix_Paused(-1)) SDL_PauseAudioDevice(id, 1);
  // A paused channel must keep its place, so only a mixer with none may rest.
  if (SdlAudioDevice* device = gDevice; device && playing == 0) device->QuietFrom(std::chrono::steady_clock::now());
}

void SdlAudioDevice::QuietFrom(std::chrono::steady_clock::time_point t) {
  {
    std::lock_guard lock(restLock_);
    quietSince_ = t;
  }
  restWake_.notify_one();
}

void SdlAudioDevice::RestLoop() {
  std::unique_lock rest(restLock_);
  while (!ending_) {
    if (!quietSince_) {
      restWake_.wait(rest);
      continue;
    }
    const auto due = *quietSince_ + restAfter_;
    if (std::chrono::steady_clock::now() < due) {
      restWake_.wait_until(rest, due);
      continue;  // woken early: the silence may have started again later, or the device ends
    }
    quietSince_.reset();
    rest.unlock();
    {
      std::lock_guard lock(lock_);
      // A sound that started since counts; it says so again when it ends.
      if (open_ && Mix_Playing(-1) == 0) {
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        gMixerDevice = 0;
        open_ = false;
        std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
        for (auto& [id, v] : voices_) v.channel = -1;
        // Chunks are tied to an open mixer's format only by their bytes; they stay as they are.
      }
    }
    rest.lock();
  }
}

bool SdlAudioDevice::Reopen() {
  if (open_) return true;
  const auto start = std::chrono::steady_clock::now();
  const std::optional<SDL_AudioDeviceID> id = OpenMixer();
  if (!id) {
    if (!reopenFailed_) engine::Log::Warning(std::string("sound device does not open again: ") + SDL_GetError());
    reopenFailed_ = true;
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (rate != rate_ || format != format_ || channels != channels_) {
    // Every clip was converted for the first format: play nothing rather than noise.
    Mix_CloseAudio();
    if (!reopenFailed_) engine::Log::Warning("sound device opened again in another format; sound stays off");
    reopenFailed_ = true;
    return false;
  }
  reopenFailed_ = false;
  open_ = true;
  sdlDevice_ = *id;
  gMixerDevice = sdlDevice_;
  Mix_AllocateChannels(static_cast<int>(channelOwner_.size()));
  Mix_ChannelFinished([](int) { PauseIfSilent(); });
  lastReopen_ = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  return true;
}

// After the channel is set: the device's next buffer mixes it from its first sample, and a
// channel ending meanwhile on the audio thread cannot pause it again.
void SdlAudioDevice::Wake() {
  if (sdlDevice_ != 0) SDL_PauseAudioDevice(sdlDevice_, 0);
}

bool SdlAudioDevice::Mixing() const {
  std::lock_guard lock(lock_);
  return open_ && (sdlDevice_ == 0 || SDL_GetAudioDeviceStatus(sdlDevice_) == SDL_AUDIO_PLAYING);
}

bool SdlAudioDevice::Resting() const {
  std::lock_guard lock(lock_);
  return !open_;
}

std::chrono::microseconds SdlAudioDevice::LastReopen() const {
  std::lock_guard lock(lock_);
  return lastReopen_;
}

const char* SdlAudioDevice::DriverName() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

std::shared_ptr<const engine::AudioClip> SdlAudioDevice::LoadClip(const std::filesystem::path& file, std::string name) {
  return ReadClip(file, std::move(name));
}

std::shared_ptr<const engine::AudioClip> SdlAudioDevice::ReadClip(const std::filesystem::path& file, std::string name) {
  if (file.extension() != ".wav") {
    engine::Log::Error("sound format not supported: " + file.string());
    return nullptr;
  }
  auto clip = engine::WavReader::Load(file, std::move(name));
  if (!clip) return nullptr;
  return std::make_shared<const engine::AudioClip>(std::move(*clip));
}

std::shared_ptr<SdlAudioDevice::Converted> SdlAudioDevice::Convert(
    const std::shared_ptr<const engine::AudioClip>& clip) {
  if (auto it = converted_.find(clip.get()); it != converted_.end())
    if (auto known = it->second.lock()) return known;
  // Dropped with the lock held (voices go in locked calls and the destructor).
  auto out = std::shared_ptr<Converted>(new Converted{clip, {}, nullptr}, [](Converted* c) {
    if (c->chunk) Mix_FreeChunk(c->chunk);  // halts any channel still playing it
    delete c;
  });
  converted_[clip.get()] = out;
  const std::size_t bytesPerSample = clip->IsFloat() ? 4 : 2;
  const std::size_t srcBytes = clip->SampleCount() * bytesPerSample;
  if (srcBytes == 0 || clip->channels <= 0 || clip->channels > 255) return out;  // silent

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, clip->IsFloat() ? AUDIO_F32SYS : AUDIO_S16SYS, static_cast<Uint8>(clip->channels),
                        clip->sampleRate, format_, static_cast<Uint8>(channels_), rate_) < 0) {
    engine::Log::Error("sound clip " + clip->name + " cannot be converted: " + SDL_GetError());
    return out;
  }
  out->pcm.resize(srcBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::visit([&](const auto& s) { std::memcpy(out->pcm.data(), s.data(), srcBytes); }, clip->samples);
  cvt.buf = out->pcm.data();
  cvt.len = static_cast<int>(srcBytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    engine::Log::Error("sound clip " + clip->name + " cannot be converted: " + SDL_GetError());
    return out;
  }
  out->pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  // SDL_mixer makes chunks only while open; this one points into `pcm` and owns nothing.
  out->chunk = static_cast<Mix_Chunk*>(SDL_calloc(1, sizeof(Mix_Chunk)));
  if (out->chunk) {
    out->chunk->abuf = out->pcm.data();
    out->chunk->alen = static_cast<Uint32>(out->pcm.size());
    out->chunk->volume = MIX_MAX_VOLUME;
  }
  return out;
}

engine::VoiceId SdlAudioDevice::CreateVoice(std::shared_ptr<const engine::AudioClip> clip) {
  std::lock_guard lock(lock_);
  const engine::VoiceId id = nextVoice_++;
  Voice& v = voices_[id];
  if (clip) v.sound = Convert(clip);
  return id;
}

void SdlAudioDevice::DestroyVoice(engine::VoiceId voice) {
  std::lock_guard lock(lock_);
  StopLocked(voice);
  voices_.erase(voice);
}

SdlAudioDevice::Voice* SdlAudioDevice::Find(engine::VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

const SdlAudioDevice::Voice* SdlAudioDevice::Find(engine::VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

int SdlAudioDevice::OwnChannel(const Voice& v) const {
  if (v.channel < 0 || static_cast<std::size_t>(v.channel) >= channelOwner_.size()) return -1;
  const auto owner = channelOwner_[static_cast<std::size_t>(v.channel)];
  const auto it = voices_.find(owner);
  return it != voices_.end() && &it->second == &v ? v.channel : -1;
}

void SdlAudioDevice::KeepGains() {
  while (gains_.size() < channelOwner_.size()) {
    gains_.push_back(std::make_unique<ChannelGain>());
    gains_.back()->channels = channels_;
  }
}

void SdlAudioDevice::GlideGain(int, void* stream, int bytes, void* gain) {
  auto& g = *static_cast<ChannelGain*>(gain);
  const bool snap = g.snap.exchange(false, std::memory_order_acquire);
  const float target = g.target.load(std::memory_order_relaxed);
  if (snap) g.current = g.start.load(std::memory_order_relaxed);
  const float from = g.current;
  g.current = target;
  if (from == 1.f && target == 1.f) return;  // full volume: the clip sample for sample
  auto* samples = static_cast<Sint16*>(stream);
  const int count = bytes / static_cast<int>(sizeof(Sint16));
  const int frames = std::max(1, count / std::max(1, g.channels));
  for (int i = 0; i < count; ++i) {
    const float gainNow = from + (target - from) * static_cast<float>(i / g.channels + 1) / static_cast<float>(frames);
    samples[i] = static_cast<Sint16>(std::clamp(std::lround(samples[i] * gainNow), -32768L, 32767L));
  }
}

void SdlAudioDevice::ApplyVolume(const Voice& v) {
  const int channel = OwnChannel(v);
  if (channel < 0) return;
  const float level = v.mute ? 0.f : v.volume;
  if (format_ == AUDIO_S16SYS && static_cast<std::size_t>(channel) < gains_.size())
    gains_[static_cast<std::size_t>(channel)]->target.store(level, std::memory_order_relaxed);
  else
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Play(engine::VoiceId voice) {
  std::lock_guard lock(lock_);
  Voice* v = Find(voice);
  if (!v) return;
  StopLocked(voice);
  if (!v->sound || !v->sound->chunk) return;  // a silent clip plays nothing
  if (!Reopen()) return;
  const int loops = v->loop ? -1 : 0;
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) {
    // Every channel is busy: make room rather than drop the sound.
    channelOwner_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channelOwner_.size()) * 2)), 0);
    channel = Mix_GroupAvailable(-1);
  }
  KeepGains();
  if (channel >= 0 && format_ == AUDIO_S16SYS && static_cast<std::size_t>(channel) < gains_.size()) {
    // The gain is in place before the channel's first buffer; a finished channel drops its
    // effects, so each Play registers it again.
    ChannelGain& gain = *gains_[static_cast<std::size_t>(channel)];
    gain.start.store(v->mute ? 0.f : v->volume, std::memory_order_relaxed);
    gain.target.store(gain.start.load(std::memory_order_relaxed), std::memory_order_relaxed);
    gain.snap.store(true, std::memory_order_release);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    Mix_RegisterEffect(channel, GlideGain, nullptr, &gain);
  }
  if (channel >= 0) channel = Mix_PlayChannel(channel, v->sound->chunk, loops);
  if (channel < 0) {
    engine::Log::Warning("sound " + v->sound->clip->name + " not played: " + SDL_GetError());
    return;
  }
  channelOwner_[static_cast<std::size_t>(channel)] = voice;
  v->channel = channel;
  v->startedMs = SDL_GetTicks64();
  v->offset = 0;
  ApplyVolume(*v);
  Wake();
}

void SdlAudioDevice::Stop(engine::VoiceId voice) {
  std::lock_guard lock(lock_);
  StopLocked(voice);
}

void SdlAudioDevice::StopLocked(engine::VoiceId voice) {
  Voice* v = Find(voice);
  if (!v) return;
  if (const int channel = OwnChannel(*v); channel >= 0) {
    Mix_HaltChannel(channel);
    channelOwner_[static_cast<std::size_t>(channel)] = 0;
    // The halt tells the callback before the channel counts as stopped: ask again.
    PauseIfSilent();
  }
  v->channel = -1;
  v->paused = false;
  v->offset = 0;
}

void SdlAudioDevice::Pause(engine::VoiceId voice) {
  std::lock_guard lock(lock_);
  Voice* v = Find(voice);
  if (!v || !PlayingLocked(*v)) return;
  v->offset = Elapsed(*v);
  v->paused = true;
  Mix_Pause(v->channel);
  PauseIfSilent();
}

void SdlAudioDevice::Resume(engine::VoiceId voice) {
  std::lock_guard lock(lock_);
  Voice* v = Find(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  if (const int channel = OwnChannel(*v); channel >= 0) {
    v->startedMs = SDL_GetTicks64();
    Mix_Resume(channel);
    Wake();
  }
}

void SdlAudioDevice::SetVolume(engine::VoiceId voice, float volume) {
  std::lock_guard lock(lock_);
  if (Voice* v = Find(voice)) {
    v->volume = std::clamp(volume, 0.f, 1.f);
    ApplyVolume(*v);
  }
}

void SdlAudioDevice::SetMute(engine::VoiceId voice, bool mute) {
  std::lock_guard lock(lock_);
  if (Voice* v = Find(voice)) {
    v->mute = mute;
    ApplyVolume(*v);
  }
}

void SdlAudioDevice::SetLoop(engine::VoiceId voice, bool loop) {
  std::lock_guard lock(lock_);
  if (Voice* v = Find(voice)) v->loop = loop;
}

bool SdlAudioDevice::IsPlaying(engine::VoiceId voice) const {
  std::lock_guard lock(lock_);
  const Voice* v = Find(voice);
  return v && PlayingLocked(*v);
}

bool SdlAudioDevice::PlayingLocked(const Voice& v) const {
  if (v.paused || !open_) return false;
  const int channel = OwnChannel(v);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

double SdlAudioDevice::Elapsed(const Voice& v) const {
  if (v.paused) return v.offset;
  return v.offset + static_cast<double>(SDL_GetTicks64() - v.startedMs) / 1000.0;
}

double SdlAudioDevice::Position(engine::VoiceId voice) const {
  std::lock_guard lock(lock_);
  const Voice* v = Find(voice);
  if (!v || !v->sound || !v->sound->clip) return 0;
  // A clip that ran out is back at the start, as on the headless device.
  if (!v->paused && !PlayingLocked(*v)) return 0;
  const double length = v->sound->clip->LengthSeconds();
  if (length <= 0) return 0;
  const double elapsed = Elapsed(*v);
  return v->loop ? std::fmod(elapsed, length) : std::min(elapsed, length);
}

}  // namespace sdl
