/*
 * Hands out its own voice ids and maps them to those of a device that is opened later. Until then
 * a voice is an entry in pending_ holding its clip and settings. Opening replays each entry on the
 * device and records the id pair in real_, which later calls go through. Public calls take lock_,
 * so opening and the calls forwarded to the device run under it.
 */
#include "platform/host/DeferredAudioDevice.h"

#include <algorithm>
#include <utility>

namespace host {

DeferredAudioDevice::DeferredAudioDevice(Opener open, ClipReader read)
    : open_(std::move(open)), read_(std::move(read)) {}

void DeferredAudioDevice::Open() {
  std::lock_guard lock(lock_);
  OpenLocked();
}

void DeferredAudioDevice::OpenLocked() {
  if (opened_) return;
  // Set before the opener runs: the mutex is recursive, so a call back into Open from the same
  // thread returns here instead of opening twice.
  opened_ = true;
  if (open_) device_ = open_();
  if (!device_) device_ = std::move(fallback_);
  for (auto& [id, p] : pending_) {
    if (!device_) break;
    const engine::VoiceId voice = device_->CreateVoice(std::move(p.clip));
    device_->SetVolume(voice, p.volume);
    device_->SetMute(voice, p.mute);
    device_->SetLoop(voice, p.loop);
    // Callers keep the id they were given. If voice 1 was destroyed early and the device answers 7
    // for voice 2, real_ holds only 2 -> 7.
    real_[id] = voice;
  }
  // Cleared even without a device: the ids handed out then stay unknown to Real, and calls on them
  // do nothing.
  pending_.clear();
}

bool DeferredAudioDevice::IsOpen() const {
  std::lock_guard lock(lock_);
  return opened_;
}

std::shared_ptr<engine::AudioDevice> DeferredAudioDevice::Device() const {
  std::lock_guard lock(lock_);
  return device_;
}

void DeferredAudioDevice::SetFallback(std::shared_ptr<engine::AudioDevice> fallback) {
  std::lock_guard lock(lock_);
  // The fallback is consulted only while opening, so a later one is ignored.
  if (!opened_) fallback_ = std::move(fallback);
}

engine::VoiceId DeferredAudioDevice::Real(engine::VoiceId voice) const {
  const auto it = real_.find(voice);
  // Callers take 0 as no voice and leave the device alone.
  return it == real_.end() ? 0 : it->second;
}

std::shared_ptr<const engine::AudioClip> DeferredAudioDevice::LoadClip(const std::filesystem::path& file,
                                                                       std::string name) {
  std::unique_lock lock(lock_);
  if (opened_) {
    if (!device_) return read_ ? read_(file, std::move(name)) : nullptr;
    return device_->LoadClip(file, std::move(name));
  }
  lock.unlock();  // a file read needs no device
  return read_ ? read_(file, std::move(name)) : nullptr;
}

engine::VoiceId DeferredAudioDevice::CreateVoice(std::shared_ptr<const engine::AudioClip> clip) {
  std::lock_guard lock(lock_);
  // Ids are never reused, and one is returned even when no device exists to make the voice.
  const engine::VoiceId id = nextVoice_++;
  if (!opened_)
    pending_[id].clip = std::move(clip);
  else if (device_)
    real_[id] = device_->CreateVoice(std::move(clip));
  return id;
}

void DeferredAudioDevice::DestroyVoice(engine::VoiceId voice) {
  std::lock_guard lock(lock_);
  // Keeps a voice destroyed early from being made when the device opens.
  pending_.erase(voice);
  if (const auto it = real_.find(voice); it != real_.end()) {
    if (device_) device_->DestroyVoice(it->second);
    real_.erase(it);
  }
}

void DeferredAudioDevice::Play(engine::VoiceId voice) {
  std::lock_guard lock(lock_);
  // Only a voice still waiting opens the device; an unknown or destroyed id does not. Real must
  // come after, since opening is what fills real_.
  if (!opened_ && pending_.count(voice)) OpenLocked();
  if (const engine::VoiceId v = Real(voice); v && device_) device_->Play(v);
}

void DeferredAudioDevice::Stop(engine::VoiceId voice) {
  std::lock_guard lock(lock_);
  if (const engine::VoiceId v = Real(voice); v && device_) device_->Stop(v);
}

void DeferredAudioDevice::Pause(engine::VoiceId voice) {
  std::lock_guard lock(lock_);
  if (const engine::VoiceId v = Real(voice); v && device_) device_->Pause(v);
}

// Nothing can be paused before the device opens, so nothing resumes then either.
void DeferredAudioDevice::Resume(engine::VoiceId voice) {
  std::lock_guard lock(lock_);
  if (const engine::VoiceId v = Real(voice); v && device_) device_->Resume(v);
}

void DeferredAudioDevice::SetVolume(engine::VoiceId voice, float volume) {
  std::lock_guard lock(lock_);
  // Only the stored volume is clamped here, so 1.5 waits as 1; an open device gets the value as
  // given.
  if (const auto it = pending_.find(voice); it != pending_.end()) it->second.volume = std::clamp(volume, 0.f, 1.f);
  if (const engine::VoiceId v = Real(voice); v && device_) device_->SetVolume(v, volume);
}

void DeferredAudioDevice::SetMute(engine::VoiceId voice, bool mute) {
  std::lock_guard lock(lock_);
  if (const auto it = pending_.find(voice); it != pending_.end()) it->second.mute = mute;
  if (const engine::VoiceId v = Real(voice); v && device_) device_->SetMute(v, mute);
}

void DeferredAudioDevice::SetLoop(engine::VoiceId voice, bool loop) {
  std::lock_guard lock(lock_);
  if (const auto it = pending_.find(voice); it != pending_.end()) it->second.loop = loop;
  if (const engine::VoiceId v = Real(voice); v && device_) device_->SetLoop(v, loop);
}

bool DeferredAudioDevice::IsPlaying(engine::VoiceId voice) const {
  std::lock_guard lock(lock_);
  const engine::VoiceId v = Real(voice);
  return v && device_ && device_->IsPlaying(v);
}

double DeferredAudioDevice::Position(engine::VoiceId voice) const {
  std::lock_guard lock(lock_);
  const engine::VoiceId v = Real(voice);
  return v && device_ ? device_->Position(v) : 0;
}

}  // namespace host
