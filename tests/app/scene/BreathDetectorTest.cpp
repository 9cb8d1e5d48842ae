// The breath detector on synthesised microphone input: what must blow the flame out, what may
// only make it flutter, and the sounds of a room that must not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/scene/BreathDetector.h"
#include "sound/MicSignals.h"

namespace app {
namespace {

// What a whole input did to a detector, gathered over its blocks: a count of blows, the strongest
// reading and the moment of the first blow, which stays -1 if there was none.
struct BreathRun {
  int blows = 0;
  float maxStrength = 0;
  double firstBlowAt = -1;  // seconds into the input
};

// Feeds the input in blocks, as frames would; the last block may be shorter. The default of 160
// samples is 10 ms at 16 kHz. The block size must be above zero, or the loop would not advance.
BreathRun HearAll(BreathDetector& d, const mic::Samples& s, std::size_t chunk = 160) {
  BreathRun run;
  for (std::size_t at = 0; at < s.size(); at += chunk) {
    const std::size_t n = std::min(chunk, s.size() - at);
    const BreathDetector::Result r = d.Feed(std::span(s).subspan(at, n));
    run.maxStrength = std::max(run.maxStrength, r.strength);
    if (r.blow) {
      // The time is the end of the block that reported the blow, so it can be late by up to one
      // block, 10 ms with the default size at 16 kHz.
      if (run.blows == 0) run.firstBlowAt = static_cast<double>(at + n) / d.Rate();
      ++run.blows;
    }
  }
  return run;
}

// Room noise under everything, as every real microphone hears.
mic::Samples InRoom(int rate, double roomDb, std::initializer_list<mic::Samples> parts) {
  mic::Samples s;
  for (const mic::Samples& p : parts) mic::Append(s, p);
  // The noise is made as long as the joined parts and mixed in from the start, so the silent
  // stretches hold room sound for the detector to learn from.
  mic::MixInto(s, mic::RoomNoise(rate, static_cast<double>(s.size()) / rate, roomDb), 0, rate);
  return s;
}

// The half second in front lets the room be heard before the first clap. Gaps cycle through 0.12,
// 0.17 and 0.22 seconds, and each clap gets a different last argument, so the series is uneven but
// the same on every run.
mic::Samples Claps(int rate, double db, int count) {
  mic::Samples s = mic::Silence(rate, 0.5);
  for (int i = 0; i < count; ++i) {
    mic::Append(s, mic::Clap(rate, db, static_cast<std::uint32_t>(10 + i)));
    mic::Append(s, mic::Silence(rate, 0.12 + 0.05 * (i % 3)));  // a round of applause's pace
  }
  return s;
}

// Faster and steadier than the claps: the gap is a fixed 0.09 seconds, which packs short sounds
// closely enough to tempt a detector that only adds up loud moments.
mic::Samples Taps(int rate, double db, int count) {
  mic::Samples s = mic::Silence(rate, 0.5);
  for (int i = 0; i < count; ++i) {
    mic::Append(s, mic::Tap(rate, db, static_cast<std::uint32_t>(20 + i)));
    mic::Append(s, mic::Silence(rate, 0.09));
  }
  return s;
}

// The outcomes differ in how much they demand: the first two also set a lower bound on strength,
// while the last one only forbids a blow and leaves a slight flutter free.
enum class Heard { PutsOut, FluttersOnly, MustNot };

struct BreathCase {
  std::string name;
  int rate;
  // Takes the rate as an argument, so the signal is made at the same rate the detector is built
  // with.
  std::function<mic::Samples(int)> make;
  Heard expect;
};

class BreathTable : public ::testing::TestWithParam<BreathCase> {};

TEST_P(BreathTable, BlowsOutOnlyWhatIsAStrongBreath) {
  const BreathCase& c = GetParam();
  BreathDetector d(c.rate);
  const BreathRun run = HearAll(d, c.make(c.rate));
  SCOPED_TRACE("max strength " + std::to_string(run.maxStrength) + ", floor " + std::to_string(d.FloorDb()));
  switch (c.expect) {
    case Heard::PutsOut:
      // Exactly one, not at least one: a breath that goes on for seconds must not blow again and
      // again.
      EXPECT_EQ(run.blows, 1);
      EXPECT_GT(run.maxStrength, 0.9f);
      break;
    case Heard::FluttersOnly:
      EXPECT_EQ(run.blows, 0);
      EXPECT_GT(run.maxStrength, 0.2f);  // visibly
      break;
    case Heard::MustNot: EXPECT_EQ(run.blows, 0); break;
  }
}

constexpr int k16 = 16000, k48 = 48000;

INSTANTIATE_TEST_SUITE_P(
    Sounds, BreathTable,
    ::testing::Values(
        BreathCase{"StrongBreathQuietRoom", k16,
                   [](int r) {
                     // The first second is room alone, so the floor is learnt before the breath,
                     // which stands 53 dB above it; the last second gives time for an unwanted
                     // second blow to show.
                     return InRoom(r, -65, {mic::Silence(r, 1), mic::Breath(r, 0.8, -12), mic::Silence(r, 1)});
                   },
                   Heard::PutsOut},
        BreathCase{"StrongBreathNoisyRoom", k16,
                   [](int r) {
                     // The same breath, but only 30 dB above the room.
                     return InRoom(r, -42, {mic::Silence(r, 1), mic::Breath(r, 0.8, -12), mic::Silence(r, 1)});
                   },
                   Heard::PutsOut},
        BreathCase{"StrongBreathAt48k", k48,
                   [](int r) {
                     return InRoom(r, -60, {mic::Silence(r, 1), mic::Breath(r, 0.6, -14), mic::Silence(r, 1)});
                   },
                   Heard::PutsOut},
        BreathCase{"LongStrongBreathBlowsOnce", k16,
                   [](int r) {
                     // Three seconds of strong breath, long enough to trigger several times if the
                     // detector did not wait for it to end.
                     return InRoom(r, -60, {mic::Silence(r, 1), mic::Breath(r, 3, -10), mic::Silence(r, 1)});
                   },
                   Heard::PutsOut},
        BreathCase{"SoftBreath", k16,
                   [](int r) {
                     return InRoom(r, -65, {mic::Silence(r, 1), mic::Breath(r, 1.5, -36), mic::Silence(r, 1)});
                   },
                   Heard::FluttersOnly},
        BreathCase{"SoftBreathNoisyRoom", k48,
                   [](int r) {
                     // This breath is 18 dB above its room and may only flutter, yet the -6 breath
                     // over a -24 background in a later test, also 18 dB above, must blow. The
                     // margin over the room does not decide alone.
                     return InRoom(r, -50, {mic::Silence(r, 1), mic::Breath(r, 1.5, -32), mic::Silence(r, 1)});
                   },
                   Heard::FluttersOnly},
        BreathCase{"StrongPuffTooShort", k16,
                   [](int r) {
                     // As loud as the strong breath of the first case, but 0.14 seconds long
                     // instead of 0.8: strength shows at once, while a blow needs the breath to
                     // last.
                     return InRoom(r, -60, {mic::Silence(r, 1), mic::Breath(r, 0.14, -12), mic::Silence(r, 1)});
                   },
                   Heard::FluttersOnly},
        BreathCase{"DigitalSilence", k16, [](int r) { return mic::Silence(r, 3); }, Heard::MustNot},
        BreathCase{"QuietRoom", k16, [](int r) { return mic::RoomNoise(r, 4, -65); }, Heard::MustNot},
        BreathCase{"NoisyRoom", k16, [](int r) { return mic::RoomNoise(r, 4, -40); }, Heard::MustNot},
        BreathCase{"LoudRoom", k48, [](int r) { return mic::RoomNoise(r, 4, -22); }, Heard::MustNot},
        BreathCase{"Speech", k16,
                   [](int r) {
                     return InRoom(r, -60, {mic::Silence(r, 0.5), mic::Speech(r, 8, -20)});
                   },
                   Heard::MustNot},
        BreathCase{"LoudSpeechClose", k48,
                   [](int r) {
                     return InRoom(r, -55, {mic::Silence(r, 0.5), mic::Speech(r, 8, -8, 9)});
                   },
                   Heard::MustNot},
        BreathCase{"Music", k16,
                   [](int r) {
                     return InRoom(r, -60, {mic::Silence(r, 0.5), mic::Music(r, 8, -14)});
                   },
                   Heard::MustNot},
        BreathCase{"LoudClaps", k16, [](int r) { return InRoom(r, -60, {Claps(r, -4, 12)}); }, Heard::MustNot},
        BreathCase{"ClapsAt48k", k48, [](int r) { return InRoom(r, -50, {Claps(r, -8, 12)}); }, Heard::MustNot},
        BreathCase{"TapsOnTheTable", k16, [](int r) { return InRoom(r, -60, {Taps(r, -6, 12)}); }, Heard::MustNot},
        BreathCase{"GarbageSamples", k16,
                   [](int r) {
                     // Every third sample becomes infinite and the others stay NaN, so no finite
                     // value reaches the detector. Comparisons with NaN are false, so a condition
                     // written the wrong way round could count as a blow.
                     mic::Samples s(static_cast<std::size_t>(2 * r), std::numeric_limits<float>::quiet_NaN());
                     for (std::size_t i = 0; i < s.size(); i += 3) s[i] = std::numeric_limits<float>::infinity();
                     return s;
                   },
                   Heard::MustNot}),
    [](const ::testing::TestParamInfo<BreathCase>& p) { return p.param.name; });

// A second-long breath in a quiet room, from barely there to straight into the microphone:
// calm below the room's margin, then a flutter growing with the level, then a blow.
TEST(BreathDetectorTest, ABreathsLevelGoesFromNothingThroughAFlutterToABlow) {
  // The strength bounds are inclusive and apply to the highest reading of the whole run.
  struct Level {
    double db;
    Heard expect;
    float minStrength, maxStrength;
  };
  // With the room at -60 the breaths stand from 2 to 54 dB above it. Neighbouring ranges overlap,
  // so they alone would not catch a louder breath reading weaker; the comparison with the previous
  // level does.
  const Level levels[] = {{-58, Heard::MustNot, 0, 0.05f},        {-46, Heard::FluttersOnly, 0.1f, 0.45f},
                          {-38, Heard::FluttersOnly, 0.4f, 0.8f}, {-33, Heard::FluttersOnly, 0.6f, 1},
                          {-22, Heard::PutsOut, 0.9f, 1},         {-6, Heard::PutsOut, 0.9f, 1}};
  // Below any bound in the table, so the first level passes the comparison even with a strength of
  // 0.
  float last = -1;
  for (const Level& l : levels) {
    SCOPED_TRACE(l.db);
    // A new detector for each level, so neither a learnt floor nor a blow from the level before
    // carries over.
    BreathDetector d(k16);
    const BreathRun run =
        HearAll(d, InRoom(k16, -60, {mic::Silence(k16, 1), mic::Breath(k16, 1, l.db), mic::Silence(k16, 0.5)}));
    EXPECT_EQ(run.blows, l.expect == Heard::PutsOut ? 1 : 0);
    EXPECT_GE(run.maxStrength, l.minStrength);
    EXPECT_LE(run.maxStrength, l.maxStrength);
    EXPECT_GE(run.maxStrength, last) << "a louder breath is never weaker";
    last = run.maxStrength;
  }
}

// A loud steady background (a fan, traffic) from the start: learnt as the room's level, so
// only a breath well above it counts, and that one still does.
TEST(BreathDetectorTest, TheFloorAdaptsToALoudBackgroundAndABreathStillStandsOut) {
  // One detector hears the background alone, which shows the learnt floor undisturbed; the other
  // hears the same samples with a breath added, so the breath is the only difference.
  BreathDetector background(k16), withBreath(k16);
  const mic::Samples noise = mic::RoomNoise(k16, 8, -24);
  EXPECT_EQ(HearAll(background, noise).blows, 0);
  EXPECT_NEAR(background.FloorDb(), -24, 3);

  mic::Samples blown = noise;
  // Mixed in 6 seconds after the start, when the background has long been learnt; the breath lasts
  // until 6.8.
  mic::MixInto(blown, mic::Breath(k16, 0.8, -6), 6, k16);
  const BreathRun run = HearAll(withBreath, blown);
  EXPECT_EQ(run.blows, 1);
  // The blow must come while the breath is still going: more than 0.15 seconds in, so that a short
  // burst is not enough, and less than half a second in, so that the flame answers promptly.
  EXPECT_GT(run.firstBlowAt, 6.15);
  EXPECT_LT(run.firstBlowAt, 6.5);
}

// A breath's level is not taken for the room's: after one breath a second as strong blows too.
TEST(BreathDetectorTest, EachStrongBreathBlowsOnceAndTheNextOneAgain) {
  BreathDetector d(k16);
  // The breaths run from 1 to 2.2 seconds and from 3 to 4.2. Had the first one raised the floor to
  // its own level, the second would not stand out after a pause of only 0.8 seconds.
  const mic::Samples s = InRoom(k16, -60,
                                {mic::Silence(k16, 1), mic::Breath(k16, 1.2, -12), mic::Silence(k16, 0.8),
                                 mic::Breath(k16, 1.2, -12, 9), mic::Silence(k16, 0.5)});
  EXPECT_EQ(HearAll(d, s).blows, 2);
  EXPECT_LT(d.Strength(), 0.1f);  // calm again after the breath
}

// Frames hand over whatever the microphone queued: the outcome must not depend on it.
TEST(BreathDetectorTest, HearsTheSameWhateverTheBlockSize) {
  const mic::Samples s = InRoom(k16, -60, {mic::Silence(k16, 1), mic::Breath(k16, 0.8, -12), mic::Silence(k16, 0.3)});
  // Sizes 1 and 7 leave analysis steps split across calls, 1000 covers several steps with a
  // remainder, and the last size passes everything in one call, which must still report the blow
  // from its middle.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1000}, s.size()}) {
    SCOPED_TRACE(chunk);
    BreathDetector d(k16);
    const BreathRun run = HearAll(d, s, chunk);
    EXPECT_EQ(run.blows, 1);
    // The floor is still the room's at the end, whichever way the blocks fell, so the breath has
    // not lifted it.
    EXPECT_NEAR(d.FloorDb(), -60, 4);
  }
}

// The spectrum the bands are judged on, against a plain DFT of the same Hann-windowed samples:
// two tones off the bins' centres, of unequal strength, and a little noise, so a bin mixed up
// with its mirror, or the even and odd samples swapped, shows.
TEST(BreathDetectorTest, ItsSpectrumIsTheWindowedSamplesPower) {
  constexpr int kRate = 16000;
  constexpr std::size_t kHop = 256, kSize = 512;  // 16 ms steps over two of them
  // A whole number of steps, 3072 samples, so the newest window ends exactly at the last sample,
  // as the reference sum below assumes.
  std::vector<float> s(kHop * 12);
  std::uint32_t noise = 7;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Unsigned arithmetic wraps by definition, so this simple generator yields the same noise on
    // each run and platform.
    noise = noise * 1664525u + 1013904223u;
    const double t = static_cast<double>(i) / kRate;
    // Bins are 16000 / 512 = 31.25 Hz apart, which puts the tones at about bins 39.5 and 166.7,
    // between centres. The noise keeps the upper 24 bits, and dividing by 2^23 and subtracting 1
    // maps them to -1 up to just under 1 before scaling.
    s[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 1234.5 * t) + 0.05 * std::cos(2 * M_PI * 5210.3 * t) +
                              0.01 * (static_cast<double>(noise >> 8) / 8388608.0 - 1));
  }
  BreathDetector d(kRate);
  // The reference below is built on a step of 256 samples, 256 / 16000 = 0.016 seconds; with
  // another step the two spectra could not be compared.
  ASSERT_NEAR(d.FrameSeconds(), 0.016, 1e-6);
  d.Feed(s);
  const std::span<const float> got = d.Spectrum();
  // A real signal of 512 samples has 257 distinct bins, from 0 Hz up to and including half the
  // rate; the rest would mirror them.
  ASSERT_EQ(got.size(), kSize / 2 + 1);
  std::vector<double> want(kSize / 2 + 1, 0.0);
  // The end point is included, so three windows are summed, ending at samples 2560, 2816 and 3072.
  // The powers are added up, not averaged, and the detector's spectrum must have the same scale.
  for (std::size_t end = s.size() - 2 * kHop; end <= s.size(); end += kHop)
    for (std::size_t k = 0; k < want.size(); ++k) {
      double re = 0, im = 0;
      for (std::size_t i = 0; i < kSize; ++i) {
        // The window divides by its size, not by size minus one: the weight is 0 at the first
        // sample, 1 at sample 256, and does not return to 0 at the last.
        const double x = s[end - kSize + i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kSize));
        re += x * std::cos(2 * M_PI * static_cast<double>(k * i) / kSize);
        im -= x * std::sin(2 * M_PI * static_cast<double>(k * i) / kSize);
      }
      // Power adds up without phase, so overlapping windows cannot cancel each other.
      want[k] += re * re + im * im;
    }
  const double peak = *std::max_element(want.begin(), want.end());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(k);
    // The share of the peak allows for float rounding, which follows the largest values and would
    // swamp nearly empty bins; the relative part allows for error in the strong bins themselves.
    EXPECT_NEAR(got[k], want[k], 1e-4 * peak + 1e-3 * want[k]);
  }
}

}  // namespace
}  // namespace app
