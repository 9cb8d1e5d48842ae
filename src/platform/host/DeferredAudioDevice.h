// A sound output opened late: opening a sound device (and its mixer) costs a start-up dearly
// and the first frame plays nothing, so this one stands in until Open, called once that frame
// is shown. Clips load meanwhile without the device, voices keep their settings and are made
// on the device when it opens. A Play (or Resume) before then opens it at that moment, so a
// sound asked for early is not lost. Without a device (the opener gives none) the fallback
// plays, else nothing does. Calls may come from any thread, one at a time or not.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/audio/AudioDevice.h"

namespace host {

class DeferredAudioDevice : public engine::AudioDevice {
 public:
  using Opener = std::function<std::shared_ptr<engine::AudioDevice>()>;
  using ClipReader = std::function<std::shared_ptr<const engine::AudioClip>(const std::filesystem::path&, std::string)>;

  // `read` loads clips until the device is open (the device's own LoadClip after).
  DeferredAudioDevice(Opener open, ClipReader read);

  // Opens the device unless it is open already; the voices made so far are made on it.
  void Open();
  bool IsOpen() const;
  // The device in use once open: the opener's, else the fallback; null before Open.
  std::shared_ptr<engine::AudioDevice> Device() const;
  // What plays when the opener gives no device (the world's silent one, say); set before Open.
  void SetFallback(std::shared_ptr<engine::AudioDevice> fallback);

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
  // Settings of a voice made before the device opened.
  struct Pending {
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
  };
  void OpenLocked();
  // The device's voice for ours; 0 when unknown or not open.
  engine::VoiceId Real(engine::VoiceId voice) const;

  mutable std::recursive_mutex lock_;
  Opener open_;
  ClipReader read_;
  std::shared_ptr<engine::AudioDevice> fallback_;
  std::shared_ptr<engine::AudioDevice> device_;
  bool opened_ = false;
  std::map<engine::VoiceId, Pending> pending_;       // before Open
  std::map<engine::VoiceId, engine::VoiceId> real_;  // after: ours to the device's
  engine::VoiceId nextVoice_ = 1;
};

}  // namespace host
