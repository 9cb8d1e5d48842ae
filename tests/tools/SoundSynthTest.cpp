// The synthesised clips: the same bytes on every build, as the build wrote them; nothing
// clips; loops run on from their last sample into their first; one-shots end in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/audio/WavReader.h"
#include "sound/SoundSynth.h"

namespace synth {
namespace {

double SynthRms(const Signal& s, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / static_cast<double>(count));
}

TEST(SoundSynth, EveryClipIsTheSameOnEachRunAndIsWhatTheBuildWrote) {
  for (const ClipRecipe& recipe : Clips()) {
    SCOPED_TRACE(recipe.name);
    const std::vector<std::int16_t> first = Quantise(recipe.make());
    EXPECT_EQ(first, Quantise(recipe.make()));
    const auto file = std::filesystem::path(LIGHTER_GENERATED_DIR) / "sound" / (std::string(recipe.name) + ".wav");
    auto clip = engine::WavReader::Load(file, recipe.name);
    ASSERT_TRUE(clip.has_value()) << file;
    EXPECT_EQ(clip->sampleRate, kRate);
    EXPECT_EQ(clip->channels, 1);
    ASSERT_FALSE(clip->IsFloat());
    EXPECT_EQ(std::get<std::vector<std::int16_t>>(clip->samples), first);
  }
}

TEST(SoundSynth, NoClipClipsAndNoneIsSilent) {
  for (const ClipRecipe& recipe : Clips()) {
    SCOPED_TRACE(recipe.name);
    const Signal s = recipe.make();
    ASSERT_GT(s.size(), 100u);
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.9) << "headroom for the mix";
    EXPECT_GT(SynthRms(s, 0, s.size()), 0.003);
  }
}

TEST(SoundSynth, LoopsRunOnSeamlesslyAndOneShotsEndInSilence) {
  int loops = 0;
  for (const ClipRecipe& recipe : Clips()) {
    SCOPED_TRACE(recipe.name);
    const Signal s = recipe.make();
    const double wrap = std::abs(s.front() - s.back());
    if (!recipe.loop) {
      EXPECT_LT(std::abs(s.back()), 1e-3) << "a one-shot that stops mid-wave clicks";
      continue;
    }
    ++loops;
    // The step from the last sample to the first is one of the clip's ordinary steps...
    std::vector<double> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    EXPECT_LE(wrap, steps[steps.size() * 99 / 100]);
    // ...and the sound neither dips nor swells there.
    const std::size_t edge = static_cast<std::size_t>(0.05 * kRate);
    const double head = SynthRms(s, 0, edge), tail = SynthRms(s, s.size() - edge, edge);
    EXPECT_LT(std::abs(20 * std::log10(head / tail)), 3.0) << head << " vs " << tail;
  }
  EXPECT_EQ(loops, 3) << "the burn, the grind and the grit";
}

}  // namespace
}  // namespace synth
