// The user's app switches: sound, music, vibration, camera, light, screen sleep, the lighter's
// extras (blow it out, wave it, touch it, burn time) and a speed factor, each a reactive
// property saved to the settings store whenever it changes. Made and loaded on first use (one
// per world); the properties live as long as the world.
#pragma once

#include <vector>

#include "platform/engine/scene/World.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subscription.h"

namespace app {

class UxPreferences {
 public:
  explicit UxPreferences(engine::World& world);
  UxPreferences(const UxPreferences&) = delete;
  UxPreferences& operator=(const UxPreferences&) = delete;

  // The current world's switches, loaded on first use.
  static UxPreferences& Inst();
  static UxPreferences& Of(engine::World& world);

  rx::ReactiveProperty<bool> soundEnabled{true};
  rx::ReactiveProperty<bool> musicEnabled{true};
  rx::ReactiveProperty<bool> vibrationEnabled{true};
  rx::ReactiveProperty<bool> cameraEnabled{false};
  rx::ReactiveProperty<bool> lightEnabled{true};
  rx::ReactiveProperty<bool> sleepEnabled{false};
  // The lighter's extras. The microphone asks a permission, so blowing it out starts off.
  rx::ReactiveProperty<bool> blowEnabled{false};
  rx::ReactiveProperty<bool> waveEnabled{true};
  rx::ReactiveProperty<bool> touchEnabled{true};
  rx::ReactiveProperty<bool> burnTimeEnabled{true};
  rx::ReactiveProperty<float> speedMain{1.0f};

 private:
  std::vector<rx::Subscription> savers_;  // for the world's life
};

}  // namespace app
