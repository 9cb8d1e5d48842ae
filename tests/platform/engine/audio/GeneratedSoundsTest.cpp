// The clips synthesised at build time: each exists, parses, is mono 44.1 kHz, lasts as long
// as its part, peaks at its level and (but for the loops) starts and ends at rest, so none
// clicks or startles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/audio/WavReader.h"

using namespace engine;

namespace {

struct Expected {
  const char* name;
  double minSeconds, maxSeconds;
  double peakDb;      // within one decibel
  bool loop = false;  // runs on from its end into its start instead of starting at rest
};

double PeakDb(const std::vector<std::int16_t>& s) {
  int peak = 0;
  for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return 20 * std::log10(peak / 32768.0);
}

}  // namespace

TEST(GeneratedSounds, EveryClipIsThereAtItsLengthAndLevelAndEndsQuietly) {
  const Expected clips[] = {
      {"open", 0.4, 1.0, -3.5},   {"close", 0.1, 0.3, -6},       {"chirkash", 0.1, 0.25, -9},
      {"ignite", 0.25, 0.5, -7},  {"burn", 2, 4, -10, true},     {"grind", 0.8, 2, -9, true},
      {"grit", 0.8, 2, -9, true}, {"click", 0.02, 0.1, -12},     {"back", 0.02, 0.1, -14},
      {"Back", 0.05, 0.15, -15},  {"popupOpen", 0.08, 0.2, -16}, {"popupClose", 0.08, 0.2, -16},
  };
  const std::filesystem::path dir = std::filesystem::path(LIGHTER_GENERATED_DIR) / "sound";
  for (const Expected& e : clips) {
    SCOPED_TRACE(e.name);
    const auto clip = WavReader::Load(dir / (std::string(e.name) + ".wav"), e.name);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GE(clip->LengthSeconds(), e.minSeconds);
    EXPECT_LE(clip->LengthSeconds(), e.maxSeconds);
    const auto& samples = std::get<std::vector<std::int16_t>>(clip->samples);
    EXPECT_NEAR(PeakDb(samples), e.peakDb, 1.0);
    if (e.loop) continue;  // its seam is checked with the recipes (tests/tools)
    EXPECT_LT(std::abs(samples.front()), 330) << "starts with a jump";
    EXPECT_LT(std::abs(samples.back()), 330) << "ends with a jump";
  }
}

TEST(GeneratedSounds, BackAndTheSwitchOffBlipAreDifferentClips) {
  const std::filesystem::path dir = std::filesystem::path(LIGHTER_GENERATED_DIR) / "sound";
  const auto lower = WavReader::Load(dir / "back.wav", "back");
  const auto upper = WavReader::Load(dir / "Back.wav", "Back");
  ASSERT_TRUE(lower && upper);
  EXPECT_NE(lower->samples, upper->samples);
}
