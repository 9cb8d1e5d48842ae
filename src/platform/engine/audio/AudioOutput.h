// The world's sound output (a world service): the device every AudioSource plays through (the
// platform's, else a headless one on the world's clock, so tests and runs without sound need
// nothing set up), and clips loaded by resource path.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"

namespace engine {

class World;

class AudioOutput {
 public:
  explicit AudioOutput(World& world);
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
