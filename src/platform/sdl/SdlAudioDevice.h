// The desktop sound output: voices mixed by SDL_mixer. Open() falls back from the system's
// device to SDL's dummy driver (real-time, silent) and then to the headless device, logging
// a warning; SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE records the mix to a file. A machine
// with no sound card and no sound server goes to the dummy driver at once. While no voice
// sounds, SDL's device is paused, so its thread mixes nothing; the next Play or Resume wakes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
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
  // plays through its silent device).
  static std::shared_ptr<engine::AudioDevice> Open();

  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // The SDL audio driver in use ("pulseaudio", "dummy", "disk"...).
  const char* DriverName() const;
  // Whether SDL's device runs the mixer now: false while no voice sounds.
  bool Mixing() const;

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
  SdlAudioDevice(int rate, std::uint16_t format, int channels, std::uint32_t sdlDevice);
  // Pauses SDL's device when no channel sounds; on the audio thread when a channel ends.
  static void PauseIfSilent();
  void Wake();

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

  std::shared_ptr<Converted> Convert(const std::shared_ptr<const engine::AudioClip>& clip);
  Voice* Find(engine::VoiceId voice);
  const Voice* Find(engine::VoiceId voice) const;
  // The voice's channel when it is still the voice's own (a channel is reused once free).
  int OwnChannel(const Voice& v) const;
  void ApplyVolume(const Voice& v);
  double Elapsed(const Voice& v) const;

  std::uint32_t sdlDevice_;  // SDL_mixer's device; 0: unknown, never paused
  int rate_;
  std::uint16_t format_;
  int channels_;
  std::map<const engine::AudioClip*, std::weak_ptr<Converted>> converted_;
  std::map<engine::VoiceId, Voice> voices_;
  std::vector<engine::VoiceId> channelOwner_;
  engine::VoiceId nextVoice_ = 1;
};

}  // namespace sdl
