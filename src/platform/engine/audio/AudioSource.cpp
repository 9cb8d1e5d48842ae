// The source's settings mirrored onto a voice of the world's audio device.
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>

#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"

namespace engine {

AudioSource::~AudioSource() { ReleaseVoice(); }

AudioDevice& AudioSource::EnsureDevice() {
  if (!device_) device_ = GetWorld().Service<AudioOutput>().GetAudioDevice();
  return *device_;
}

// The id is zeroed so that a repeat call does nothing: OnDestroy and the destructor both come
// here, as does SetClip.
void AudioSource::ReleaseVoice() {
  if (device_ && voice_) device_->DestroyVoice(voice_);
  voice_ = 0;
}

// A voice is tied to one clip, so a new clip means a new voice, which is not started here. Null
// leaves the source without a voice, and the playback calls then do nothing.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  ReleaseVoice();
  clip_ = std::move(clip);
  if (!clip_) return;
  AudioDevice& device = EnsureDevice();
  voice_ = device.CreateVoice(clip_);
  // The new voice has not seen settings made earlier, perhaps before there was any voice, so the
  // kept ones are handed over.
  device.SetVolume(voice_, volume_);
  device.SetMute(voice_, mute_);
  device.SetLoop(voice_, loop_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  // A nonzero voice_ implies a device, since SetClip calls EnsureDevice before creating the voice.
  if (voice_) device_->SetVolume(voice_, volume_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (voice_) device_->SetMute(voice_, mute_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) device_->SetLoop(voice_, loop_);
}

void AudioSource::Play() {
  if (voice_) device_->Play(voice_);
}

void AudioSource::Stop() {
  if (voice_) device_->Stop(voice_);
}

void AudioSource::Pause() {
  if (voice_) device_->Pause(voice_);
}

void AudioSource::UnPause() {
  if (voice_) device_->Resume(voice_);
}

bool AudioSource::IsPlaying() const { return voice_ && device_->IsPlaying(voice_); }

double AudioSource::Time() const { return voice_ ? device_->Position(voice_) : 0; }

void AudioSource::Describe(Inspector& out) const {
  out.Add("clip", clip_ ? clip_->name : std::string());
  out.Add("playing", IsPlaying());
  out.Add("mute", mute_);
  out.Add("volume", volume_);
}

}  // namespace engine
