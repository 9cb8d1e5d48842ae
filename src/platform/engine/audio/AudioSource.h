// A component that plays one clip through the world's audio device (AudioOutput). It never
// starts by itself; volume, mute and loop are kept here and handed to its voice. Stops when
// its object is deactivated; its voice goes with it.
#pragma once

#include <memory>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  // The clip is shared; the source keeps it alive while it is set.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

  void SetVolume(float volume);  // clamped to 0..1
  float Volume() const { return volume_; }
  void SetMute(bool mute);
  bool Mute() const { return mute_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }

  // From the beginning, also when already playing.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  // Seconds into the clip.
  double Time() const;

  // The voice on the device, 0 until a clip is set; for backends and tests.
  VoiceId Voice() const { return voice_; }
  AudioDevice* Device() const { return device_.get(); }

  void Describe(Inspector& out) const override;

 protected:
  void OnDeactivate() override { Stop(); }
  void OnDestroy() override { ReleaseVoice(); }

 private:
  AudioDevice& EnsureDevice();
  void ReleaseVoice();

  std::shared_ptr<const AudioClip> clip_;
  std::shared_ptr<AudioDevice> device_;  // taken from the world on first need, then kept
  VoiceId voice_ = 0;
  float volume_ = 1;
  bool mute_ = false;
  bool loop_ = false;
};

}  // namespace engine
