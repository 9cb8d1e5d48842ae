// The sound manager: plays short clips by name from the resource folder "sound", each on a
// scene object of its own that survives scene loads, kept in a registry (one per world) and
// muted or unmuted by the sound and music switches. All operations are static and act on the
// current world; records stay valid until DestroyAllSounds or their object's destruction.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/scene/Component.h"
#include "platform/rx/Subscription.h"

namespace app {

class UxSound : public engine::Component {
 public:
  static constexpr std::string_view RESOURCES_SOUND_PATH = "sound";
  static constexpr std::string_view TAP_CLIP_NAME = "click";
  static constexpr std::string_view TAP_BACK_CLIP_NAME = "back";

  // One registered clip.
  struct UxAudioSource {
    UxAudioSource(std::string clipName, std::shared_ptr<const engine::AudioClip> clip, engine::AudioSource* source,
                  bool destroy, int id, bool isMusic, engine::SceneObject* obj);
    int id;
    std::string clipName;
    std::shared_ptr<const engine::AudioClip> clip;
    engine::Ref<engine::AudioSource> source;
    bool destroy;
    bool isMusic;
    engine::Ref<engine::SceneObject> obj;
  };

  // The id of the record whose clip this object holds.
  int ID = 0;

  static UxAudioSource* Play(std::string_view clipName, bool isLoop, bool isUnique, bool destroy);
  // The first record of the clip, made (stopped) when there is none: a loop whose volume is
  // set before its first sample is heard.
  static UxAudioSource* Prepare(std::string_view clipName, bool isLoop, bool destroy);
  static void Click();
  static void ClickBack();
  static bool IsPlaying(std::string_view clipName);
  static void Stop(std::string_view clipName, bool isAll);
  static void Pause(std::string_view clipName, bool isAll);
  static void VolumeFade(std::string_view clipName, float time, float start, float end);
  static void StopAllSounds();
  static void PauseAllSounds();
  static void DestroyAllSounds();
  static UxAudioSource* FindUxAudioSource(std::string_view clipName);
  // The registry in order of creation.
  static const std::vector<std::unique_ptr<UxAudioSource>>& Clips();

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  std::vector<rx::Subscription> subscriptions_;
};

}  // namespace app
