// The app's sound clips, synthesised: 44.1 kHz mono, deterministic (seeded noise, no clock, no
// files). gen_sounds writes them as WAV at build time; tests check them here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

using Signal = std::vector<double>;

struct ClipRecipe {
  const char* name;
  std::function<Signal()> make;
  bool loop;  // played as a seamless loop: its last sample runs on into its first
};

// Every clip the app plays, by the name the app asks for.
const std::vector<ClipRecipe>& Clips();

// Samples as the WAV holds them: clamped to -1..1 and rounded to 16 bits.
std::vector<std::int16_t> Quantise(const Signal& s);
bool WriteWav(const std::filesystem::path& file, const Signal& s);

}  // namespace synth
