// Loading and saving of the app switches: each property is loaded, then a saver that writes
// it back at once and on every change; camera and light switch each other off.
#include "app/progress/UxPreferences.h"

namespace app {
namespace {

// A stored bool is true when its int is above 0; anything else reads as false.
bool ReadBool(engine::SettingsStore& store, const char* key, bool fallback) {
  return store.GetInt(key, fallback ? 1 : 0) > 0;
}

}  // namespace

UxPreferences::UxPreferences(engine::World& world) {
  engine::World* w = &world;
  auto chain = [&](rx::ReactiveProperty<bool>& prop, const char* key, std::function<void()> after = {}) {
    prop.SetValue(ReadBool(world.Store(), key, prop.Value()));
    savers_.push_back(prop.Subscribe([w, key, after](bool v) {
      w->Store().SetInt(key, v ? 1 : 0);
      if (after) after();
    }));
  };
  chain(soundEnabled, "SoundEnabled");
  chain(musicEnabled, "MusicEnabled");
  chain(vibrationEnabled, "VibrationEnabled");
  chain(cameraEnabled, "CameraEnabled",
        [this] { lightEnabled.SetValue(lightEnabled.Value() && !cameraEnabled.Value()); });
  chain(lightEnabled, "LightEnabled",
        [this] { cameraEnabled.SetValue(cameraEnabled.Value() && !lightEnabled.Value()); });
  chain(sleepEnabled, "SleepEnabled");
  chain(blowEnabled, "BlowEnabled");
  chain(waveEnabled, "WaveEnabled");
  chain(touchEnabled, "TouchEnabled");
  chain(burnTimeEnabled, "BurnTimeEnabled");
  speedMain.SetValueAndForceNotify(world.Store().GetFloat("SpeedMain", speedMain.Value()));
  savers_.push_back(speedMain.Subscribe([w](float v) { w->Store().SetFloat("SpeedMain", v); }));
}

UxPreferences& UxPreferences::Of(engine::World& world) { return world.Service<UxPreferences>(); }
UxPreferences& UxPreferences::Inst() { return Of(engine::World::Current()); }

}  // namespace app
