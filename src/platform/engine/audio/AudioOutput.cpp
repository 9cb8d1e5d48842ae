// Device selection and clip loading through the world's resources.
#include "platform/engine/audio/AudioOutput.h"

#include <string>

#include "platform/engine/audio/HeadlessAudioDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"

namespace engine {

AudioOutput::AudioOutput(World& world) : world_(world), device_(world.GetPlatform().audioDevice) {}

const std::shared_ptr<AudioDevice>& AudioOutput::GetAudioDevice() {
  if (!device_) device_ = std::make_shared<HeadlessAudioDevice>(world_.GetClock());
  return device_;
}

std::shared_ptr<const AudioClip> AudioOutput::LoadClip(std::string_view path) {
  const std::string text(path);
  // The clip's own name is the last part of its path, as a file's would be.
  const std::string name = std::filesystem::path(text).filename().string();
  if (const auto file = engine::Resources::Of(world_).Resolve(text, {".wav", ".ogg"})) {
    if (auto clip = GetAudioDevice()->LoadClip(*file, name)) return clip;
    Log::Error("sound clip unusable, playing silence: " + text);
  } else {
    Log::Error("sound clip not found, playing silence: " + text);
  }
  auto silent = std::make_shared<AudioClip>();
  silent->name = name;
  return silent;
}

}  // namespace engine
