// Silent voices timed on the clock's real time.
#include "platform/engine/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/WavReader.h"

namespace engine {

std::shared_ptr<const AudioClip> HeadlessAudioDevice::LoadClip(const std::filesystem::path& file, std::string name) {
  auto clip = WavReader::Load(file, std::move(name));
  if (!clip) return nullptr;
  return std::make_shared<const AudioClip>(std::move(*clip));
}

VoiceId HeadlessAudioDevice::CreateVoice(std::shared_ptr<const AudioClip> clip) {
  // Ids count up from 1 and DestroyVoice does not hand them back, so 0 stays free to mean no
  // voice.
  const VoiceId id = nextVoice_++;
  voices_[id].clip = std::move(clip);
  return id;
}

void HeadlessAudioDevice::DestroyVoice(VoiceId voice) { voices_.erase(voice); }

HeadlessAudioDevice::VoiceState* HeadlessAudioDevice::Find(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

const HeadlessAudioDevice::VoiceState* HeadlessAudioDevice::State(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void HeadlessAudioDevice::Play(VoiceId voice) {
  VoiceState* v = Find(voice);
  if (!v) return;
  v->started = true;
  v->loopingNow = v->loop;
  v->paused = false;
  v->offset = 0;
  v->since = clock_.realtime;
  // The clip's name is copied, so the entry outlives the voice. Silent and muted plays are
  // recorded too.
  history_.push_back({v->clip ? v->clip->name : std::string(), clock_.realtime, v->volume, v->mute});
}

void HeadlessAudioDevice::Stop(VoiceId voice) {
  if (VoiceState* v = Find(voice)) {
    v->started = false;
    v->paused = false;
    v->offset = 0;
  }
}

void HeadlessAudioDevice::Pause(VoiceId voice) {
  VoiceState* v = Find(voice);
  // A clip that has run to its end no longer counts as playing, so it cannot be paused, and a
  // later Resume leaves it alone.
  if (!v || !IsPlaying(voice)) return;
  // Must come before paused is set, because Elapsed then returns the stored offset. Played at 10 s
  // and paused at 12.5 s, the voice stores 2.5.
  v->offset = Elapsed(*v);
  v->paused = true;
}

void HeadlessAudioDevice::Resume(VoiceId voice) {
  VoiceState* v = Find(voice);
  if (!v || !v->started || !v->paused) return;
  v->paused = false;
  // Counting restarts from now, so the time spent paused is left out: with offset 2.5, resumed at
  // 20 s, the voice stands at 3.5 when the clock reads 21 s.
  v->since = clock_.realtime;
}

void HeadlessAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (VoiceState* v = Find(voice)) v->volume = std::clamp(volume, 0.f, 1.f);
}

void HeadlessAudioDevice::SetMute(VoiceId voice, bool mute) {
  if (VoiceState* v = Find(voice)) v->mute = mute;
}

void HeadlessAudioDevice::SetLoop(VoiceId voice, bool loop) {
  if (VoiceState* v = Find(voice)) v->loop = loop;
}

double HeadlessAudioDevice::Elapsed(const VoiceState& v) const {
  return v.paused ? v.offset : v.offset + (clock_.realtime - v.since);
}

bool HeadlessAudioDevice::IsPlaying(VoiceId voice) const {
  const VoiceState* v = State(voice);
  if (!v || !v->started || v->paused || !v->clip) return false;
  const double length = v->clip->LengthSeconds();
  // Without this an empty clip on a looping voice would count as playing for ever.
  if (length <= 0) return false;
  // Nothing marks the end of a clip when it comes; it is worked out from the clock at each query,
  // and started stays true.
  return v->loopingNow || Elapsed(*v) < length;
}

double HeadlessAudioDevice::Position(VoiceId voice) const {
  const VoiceState* v = State(voice);
  if (!v || !v->started || !v->clip) return 0;
  const double length = v->clip->LengthSeconds();
  if (length <= 0) return 0;
  const double elapsed = Elapsed(*v);
  // A 2 s clip looping for 5 s stands at 1 s. The length test above keeps the divisor from being
  // zero.
  if (v->loopingNow) return std::fmod(elapsed, length);
  return elapsed < length ? elapsed : 0;  // a clip that ran out is back at the start
}

}  // namespace engine
