// A decoded sound: name, sample rate, channels and interleaved samples, 16-bit or float.
// A plain value; devices and sources share it through shared_ptr<const AudioClip>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  // Interleaved frames; which alternative is held depends on where the clip came from.
  std::variant<std::vector<std::int16_t>, std::vector<float>> samples;

  bool IsFloat() const { return std::holds_alternative<std::vector<float>>(samples); }
  std::size_t SampleCount() const {
    return std::visit([](const auto& v) { return v.size(); }, samples);
  }
  std::size_t Frames() const { return channels > 0 ? SampleCount() / static_cast<std::size_t>(channels) : 0; }
  double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

}  // namespace engine
