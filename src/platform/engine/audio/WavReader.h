// Reads RIFF/WAVE files of 16-bit PCM, mono or stereo, into AudioClips. Everything else, and
// anything malformed or cut short, is refused with a reason; nothing here throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/engine/audio/AudioClip.h"

namespace engine {

class WavReader {
 public:
  // Parses a whole file held in memory; on refusal returns nothing and says why in `error`.
  static std::optional<AudioClip> Parse(std::span<const std::uint8_t> bytes, std::string name,
                                        std::string* error = nullptr);
  // Reads and parses `file`; a refusal is logged as an error naming the file.
  static std::optional<AudioClip> Load(const std::filesystem::path& file, std::string name);
};

}  // namespace engine
