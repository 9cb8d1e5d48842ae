// The desktop sound output: voices mixed by SDL_mixer. Open() falls back from the system's
// device to SDL's dummy driver (real-time, silent) and then to the headless device, logging
// a warning; SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE records the mix to a file. A machine
// with no sound card and no sound server goes to the dummy driver at once. While no voice
// sounds, SDL's device is paused, so its thread mixes nothing; the next Play or Resume wakes it.
// A paused device still wakes per buffer, so after a rest with nothing playing or paused the
// mixer is closed altogether (its thread ends) and the next Play opens it again. Calls may come
// from one thread at a time; the rest runs on a thread of the device's own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace sdl {

// Whether the machine may have a sound output: a PCM node under `devSnd`, a named sound server
// (PULSE_SERVER), or a pulse or pipewire socket in `runtimeDir` ($XDG_RUNTIME_DIR, may be
// empty). Without one, SDL's ALSA attempt only fills stderr with alsa-lib's complaints.
bool SoundOutputLikely(const std::filesystem::path& devSnd, const std::filesystem::path& runtimeDir, bool serverNamed);

class SdlAudioDevice : public engine::AudioDevice {
 public:
  // The best output there is; null when not even SDL's dummy driver opens (the world then
  // plays through its silent device). The mixer closes after `restAfter` with nothing to play.
  static std::shared_ptr<engine::AudioDevice> Open(std::chrono::milliseconds restAfter = std::chrono::seconds(2));

  // A clip from a WAV file, as LoadClip reads it; needs no open device. Null (logged) when
  // the file is of another format or unreadable.
  static std::shared_ptr<const engine::AudioClip> ReadClip(const std::filesystem::path& file, std::string name);

  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // The SDL audio driver in use ("pulseaudio", "dummy", "disk"...).
  const char* DriverName() const;
  // Whether SDL's device runs the mixer now: false while no voice sounds.
  bool Mixing() const;
  // Whether the mixer is closed for a rest (no audio thread runs).
  bool Resting() const;
  // How long the last Play after a rest took to open the mixer again.
  std::chrono::microseconds LastReopen() const;

  std::shared_ptr<const engine::AudioClip> LoadClip(const std::filesystem::path& file, std::string name) override;
  engine::VoiceId CreateVoice(std::shared_ptr<const engine::AudioClip> clip) override;
  void DestroyVoice(engine::VoiceId voice) override;
  void Play(engine::VoiceId voice) override;
  void Stop(engine::VoiceId voice) override;
  void Pause(engine::VoiceId voice) override;
  void Resume(engine::VoiceId voice) override;
  void SetVolume(engine::VoiceId voice, float volume) override;
  void SetMute(engine::VoiceId voice, bool mute) override;
  void SetLoop(engine::VoiceId voice, bool loop) override;
  bool IsPlaying(engine::VoiceId voice) const override;
  double Position(engine::VoiceId voice) const override;

 private:
  SdlAudioDevice(int rate, std::uint16_t format, int channels, std::uint32_t sdlDevice,
                 std::chrono::milliseconds restAfter);
  // Pauses SDL's device when no channel sounds, and starts the rest's count when none is even
  // paused; on the audio thread when a channel ends.
  static void PauseIfSilent();
  void Wake();
  // With the lock held: the mixer open again after a rest; false (logged once) when it will not.
  bool Reopen();
  void RestLoop();
  void QuietFrom(std::chrono::steady_clock::time_point t);

  // A clip converted to the device's format; the chunk points into `pcm`.
  struct Converted {
    std::shared_ptr<const engine::AudioClip> clip;
    std::vector<std::uint8_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    std::shared_ptr<Converted> sound;
    int channel = -1;  // the mixer channel of its last Play, while that channel is ours
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool paused = false;
    std::uint64_t startedMs = 0;  // wall clock of the last Play or Resume
    double offset = 0;            // seconds played before that moment
  };

  // A channel's gain, glided across each buffer on the audio thread, so a voice's volume may
  // change every frame without stepping (a click at each buffer). `target` is set under the
  // lock; `snap` makes the next buffer start from `start` (a new Play), so a volume set right
  // after the Play fades the voice in over its first buffer.
  struct ChannelGain {
    std::atomic<float> start{1};
    std::atomic<float> target{1};
    std::atomic<bool> snap{true};
    float current = 1;  // the audio thread's own
    int channels = 2;
  };
  static void GlideGain(int channel, void* stream, int bytes, void* gain);

  // The rest of these run with the lock held.
  // Gains for every mixer channel, kept as the channel count grows.
  void KeepGains();
  std::shared_ptr<Converted> Convert(const std::shared_ptr<const engine::AudioClip>& clip);
  bool PlayingLocked(const Voice& v) const;
  void StopLocked(engine::VoiceId voice);
  Voice* Find(engine::VoiceId voice);
  const Voice* Find(engine::VoiceId voice) const;
  // The voice's channel when it is still the voice's own (a channel is reused once free).
  int OwnChannel(const Voice& v) const;
  void ApplyVolume(const Voice& v);
  double Elapsed(const Voice& v) const;

  // Held around every call into SDL_mixer, which the rest thread may close meanwhile. Never
  // taken on the audio thread (the channel-finished callback), so closing, which waits for
  // that thread, cannot deadlock.
  mutable std::mutex lock_;
  bool open_ = true;
  bool reopenFailed_ = false;
  std::chrono::microseconds lastReopen_{0};
  std::uint32_t sdlDevice_;  // SDL_mixer's device; 0: unknown, never paused
  int rate_;
  std::uint16_t format_;
  int channels_;
  std::map<const engine::AudioClip*, std::weak_ptr<Converted>> converted_;
  std::map<engine::VoiceId, Voice> voices_;
  std::vector<engine::VoiceId> channelOwner_;
  std::vector<std::unique_ptr<ChannelGain>> gains_;  // by channel; the effects point into them
  engine::VoiceId nextVoice_ = 1;

  // The rest: when the last sound ended, told by the callback; the thread closes the mixer once
  // `restAfter_` has passed with nothing playing.
  const std::chrono::milliseconds restAfter_;
  std::mutex restLock_;
  std::condition_variable restWake_;
  std::optional<std::chrono::steady_clock::time_point> quietSince_;
  bool ending_ = false;
  std::thread rest_;
};

}  // namespace sdl
