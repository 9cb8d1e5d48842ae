// What the engine needs from a sound output: clips loaded from files and voices that play
// them. Backends implement it (SDL_mixer, the headless device); the engine knows only this.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/audio/AudioClip.h"

namespace engine {

// A voice plays one clip. 0 is never a voice; calls with an unknown id do nothing.
using VoiceId = std::uint32_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Decodes `file` into a clip called `name`; null on failure, which the device logs.
  virtual std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& file, std::string name) = 0;

  // A voice keeps its clip alive until it is destroyed. A null clip makes a silent voice.
  virtual VoiceId CreateVoice(std::shared_ptr<const AudioClip> clip) = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;

  // Starts from the beginning, also when the voice is already playing or paused.
  virtual void Play(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // Pause holds the position; Resume goes on from it. Neither starts a stopped voice.
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;

  virtual void SetVolume(VoiceId voice, float volume) = 0;  // 0..1, clamped
  virtual void SetMute(VoiceId voice, bool mute) = 0;       // silent, yet it plays on
  virtual void SetLoop(VoiceId voice, bool loop) = 0;       // takes effect at the next Play

  // Sounding now: started, neither stopped, paused nor run to its end.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Seconds into the clip (within one pass of a looping clip).
  virtual double Position(VoiceId voice) const = 0;
};

}  // namespace engine
