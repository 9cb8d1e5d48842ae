// A sound output that makes no sound: clips "play" for their real length on the clock's real
// time, so a test can step a world and ask what is playing, and it records every Play.
// Used by tests and by runs without a sound device.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/scene/Clock.h"

namespace engine {

class HeadlessAudioDevice : public AudioDevice {
 public:
  // Reads `clock`'s real time, so the clock must outlive the device (the world's clock does
  // while the world's audio service holds it).
  explicit HeadlessAudioDevice(const Clock& clock) : clock_(clock) {}

  struct Played {
    std::string clip;
    double time;  // the clock's real time of the Play
    float volume;
    bool mute;
  };
  // Every Play so far, in order.
  const std::vector<Played>& History() const { return history_; }
  void ClearHistory() { history_.clear(); }

  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool loopingNow = false;  // the loop setting taken at the last Play
    bool started = false;     // played and not stopped (it may have run to its end)
    bool paused = false;
    double offset = 0;  // seconds into the clip when it was (re)started or paused
    double since = 0;   // the clock's real time of that moment
  };
  // The state of a live voice, or null.
  const VoiceState* State(VoiceId voice) const;
  std::size_t VoiceCount() const { return voices_.size(); }

  std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& file, std::string name) override;
  VoiceId CreateVoice(std::shared_ptr<const AudioClip> clip) override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMute(VoiceId voice, bool mute) override;
  void SetLoop(VoiceId voice, bool loop) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;

 private:
  VoiceState* Find(VoiceId voice);
  // Seconds played since the start, not wrapped for loops.
  double Elapsed(const VoiceState& v) const;

  const Clock& clock_;
  std::map<VoiceId, VoiceState> voices_;
  VoiceId nextVoice_ = 1;
  std::vector<Played> history_;
};

}  // namespace engine
