// The world's sound output (a world service): the device every AudioSource plays through, and
// clips loaded by resource path. Until a backend sets a device, a headless one on the world's
// clock stands in, so tests and runs without sound need nothing set up.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"

namespace engine {

class World;

class AudioOutput {
 public:
  explicit AudioOutput(World& world) : world_(world) {}

  // Sources made afterwards play through `device`; sources made before keep theirs. Null
  // puts the headless device back.
  void SetAudioDevice(std::shared_ptr<AudioDevice> device) { device_ = std::move(device); }
  // Shared: sources hold it too, so it lives as long as the last of them.
  const std::shared_ptr<AudioDevice>& GetAudioDevice();

  // Loads "sound/click" from the resources (trying .wav, then .ogg). A missing or unreadable
  // clip is logged as an error naming it and comes back as an empty, silent clip of that
  // name, so callers never hold null.
  std::shared_ptr<const AudioClip> LoadClip(std::string_view path);

 private:
  World& world_;
  std::shared_ptr<AudioDevice> device_;
};

}  // namespace engine
