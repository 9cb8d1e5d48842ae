// The sound registry and its operations. Each clip lives on its own persistent object whose
// UxSound component ties the clip's mute state to the sound and music switches.
#include "app/core/UxSound.h"

#include <algorithm>

#include "app/progress/UxPreferences.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace app {
namespace {

using Record = UxSound::UxAudioSource;

// Plays named clips, each on its own scene object, and keeps their records in the current world's
// registry. Play and Prepare look for a record by name and fall back on AddSound, which builds the
// object, its audio source and its UxSound component and registers them under one id. That id ties
// the component to its record: the switch handlers from OnStart mute the record carrying it.
// Records leave in OnDestroy or, when flagged `destroy`, in DestroyAllSounds.
struct SoundRegistry {
  explicit SoundRegistry(engine::World&) {}
  // Held by pointer, so a Record* given to a caller survives growth of the vector and removal of
  // other records.
  std::vector<std::unique_ptr<Record>> clips;
};

std::vector<std::unique_ptr<Record>>& Sources() { return engine::World::Current().Service<SoundRegistry>().clips; }

// The first free id from 1 up to the number of records, or 0 when all of those are taken.
int NextId(const std::vector<std::unique_ptr<Record>>& clips) {
  // The result is unique, 0 included: n records can fill 1 to n only when none of them has 0. From
  // an empty registry the ids run 0, 1, 2; if the record with 0 goes, 1 and 2 are both taken and
  // the next clip gets 0 again.
  for (int i = 1; i <= static_cast<int>(clips.size()); ++i) {
    const bool taken = std::any_of(clips.begin(), clips.end(), [i](const auto& r) { return r->id == i; });
    if (!taken) return i;
  }
  return 0;
}

bool SwitchAllows(const Record& r) {
  const UxPreferences& prefs = UxPreferences::Inst();
  return r.isMusic ? prefs.musicEnabled.Value() : prefs.soundEnabled.Value();
}

Record* AddSound(std::string_view clipName, bool destroy) {
  engine::World& world = engine::World::Current();
  auto clip = world.Service<engine::AudioOutput>().LoadClip(std::string(UxSound::RESOURCES_SOUND_PATH) + "/" +
                                                            std::string(clipName));
  engine::SceneObject& obj = world.CreateObject(clip->name.empty() ? std::string(clipName) : clip->name);
  auto& source = obj.AddComponent<engine::AudioSource>();
  auto& sound = obj.AddComponent<UxSound>();
  source.SetClip(clip);
  auto& clips = Sources();
  // Chosen before the record joins the list and stored in both, since OnStart's handlers find
  // their record by it.
  sound.ID = NextId(clips);
  clips.push_back(std::make_unique<Record>(std::string(clipName), clip, &source, destroy, sound.ID, false, &obj));
  // Muted at once when the switch is off: the switch subscription only starts before the
  // object's first frame, and the clip is about to play now.
  source.SetMute(!SwitchAllows(*clips.back()));
  return clips.back().get();
}

// Without `isAll` the walk ends at the first record of the name, even when its source is gone.
template <class Fn>
void ForNamed(std::string_view clipName, bool isAll, Fn fn) {
  for (const auto& r : Sources()) {
    if (r->clipName != clipName) continue;
    if (engine::AudioSource* s = r->source.Get()) fn(*s);
    if (!isAll) return;
  }
}

}  // namespace

UxSound::UxAudioSource::UxAudioSource(std::string name, std::shared_ptr<const engine::AudioClip> c,
                                      engine::AudioSource* s, bool d, int i, bool music, engine::SceneObject* o)
    : id(i), clipName(std::move(name)), clip(std::move(c)), source(s), destroy(d), isMusic(music), obj(o) {}

// Several records can share a name. With isUnique the first one is played again; without it a
// record still playing is passed over, so two overlapping calls leave two records. isLoop and
// destroy count only when a new record is made; a reused one keeps its settings.
UxSound::UxAudioSource* UxSound::Play(std::string_view clipName, bool isLoop, bool isUnique, bool destroy) {
  Record* record = nullptr;
  for (const auto& r : Sources()) {
    if (r->clipName != clipName) continue;
    const engine::AudioSource* s = r->source.Get();
    if (isUnique || !s || !s->IsPlaying()) {
      record = r.get();
      break;
    }
  }
  if (!record) {
    record = AddSound(clipName, destroy);
    if (engine::AudioSource* s = record->source.Get()) s->SetLoop(isLoop);
  }
  if (engine::AudioSource* s = record->source.Get()) s->Play();
  return record;
}

UxSound::UxAudioSource* UxSound::Prepare(std::string_view clipName, bool isLoop, bool destroy) {
  if (Record* r = FindUxAudioSource(clipName)) return r;
  Record* record = AddSound(clipName, destroy);
  if (engine::AudioSource* s = record->source.Get()) s->SetLoop(isLoop);
  return record;
}

void UxSound::Click() { Play(TAP_CLIP_NAME, false, true, true); }
void UxSound::ClickBack() { Play(TAP_BACK_CLIP_NAME, false, true, true); }

bool UxSound::IsPlaying(std::string_view clipName) {
  const auto& clips = Sources();
  return std::any_of(clips.begin(), clips.end(), [&](const auto& r) {
    const engine::AudioSource* s = r->source.Get();
    return r->clipName == clipName && s && s->IsPlaying();
  });
}

void UxSound::Stop(std::string_view clipName, bool isAll) {
  ForNamed(clipName, isAll, [](engine::AudioSource& s) { s.Stop(); });
}

void UxSound::Pause(std::string_view clipName, bool isAll) {
  ForNamed(clipName, isAll, [](engine::AudioSource& s) { s.Pause(); });
}

void UxSound::VolumeFade(std::string_view clipName, float time, float start, float end) {
  Record* r = FindUxAudioSource(clipName);
  if (!r || !r->source) return;
  // The tween holds a weak handle, so a source destroyed during the fade is skipped rather than
  // written to.
  engine::Ref<engine::AudioSource> source = r->source;
  engine::World::Current()
      .Service<tween::TweenManager>()
      .Float(start, end, time,
             [source](float v) {
               if (engine::AudioSource* s = source.Get()) s->SetVolume(v);
             })
      .SetEase(tween::Ease::Linear)
      .SetTarget(*source.Get());
}

// Spares only the "click" clip, so a tap just started is not cut off; "back" stops with the rest.
void UxSound::StopAllSounds() {
  for (const auto& r : Sources())
    if (r->clipName != TAP_CLIP_NAME)
      if (engine::AudioSource* s = r->source.Get()) s->Stop();
}

void UxSound::PauseAllSounds() {
  for (const auto& r : Sources())
    if (r->clipName != TAP_CLIP_NAME)
      if (engine::AudioSource* s = r->source.Get()) s->Pause();
}

void UxSound::DestroyAllSounds() {
  auto& clips = Sources();
  // Records leave the registry before their objects are destroyed, so lookups no longer find them
  // and OnDestroy has nothing left to erase.
  std::vector<std::unique_ptr<Record>> doomed;
  for (auto it = clips.begin(); it != clips.end();) {
    if ((*it)->destroy) {
      doomed.push_back(std::move(*it));
      it = clips.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& r : doomed)
    if (engine::AudioSource* s = r->source.Get()) s->Owner().Destroy();
}

UxSound::UxAudioSource* UxSound::FindUxAudioSource(std::string_view clipName) {
  for (const auto& r : Sources())
    if (r->clipName == clipName) return r.get();
  return nullptr;
}

const std::vector<std::unique_ptr<UxSound::UxAudioSource>>& UxSound::Clips() { return Sources(); }

void UxSound::OnStart() {
  GetWorld().MakePersistent(Owner());
  auto apply = [this](bool music) {
    return [this, music](bool on) {
      for (const auto& r : Sources()) {
        // Each component has a handler for both switches. isMusic is read when a switch changes,
        // so only the handler matching the record's current kind sets the mute.
        if (r->id != ID || r->isMusic != music) continue;
        if (engine::AudioSource* s = r->source.Get()) s->SetMute(!on);
        break;
      }
    };
  };
  UxPreferences& prefs = UxPreferences::Of(GetWorld());
  subscriptions_.push_back(prefs.soundEnabled.Subscribe(apply(false)));
  subscriptions_.push_back(prefs.musicEnabled.Subscribe(apply(true)));
}

void UxSound::OnDestroy() {
  subscriptions_.clear();
  auto& clips = GetWorld().Service<SoundRegistry>().clips;
  // Finding nothing is normal after DestroyAllSounds, which has already taken the record out.
  auto it = std::find_if(clips.begin(), clips.end(), [this](const auto& r) { return r->obj.Get() == &Owner(); });
  if (it != clips.end()) clips.erase(it);
}

}  // namespace app
