// Hears a breath on the microphone: broadband noise (flat within each of a handful of bands,
// as no voice or instrument is) above the room's own level by a margin. The room's level, the
// floor, follows the background: down at once, up slowly, and slower still while the sound is
// breath-like, so a long breath does not become the background. A soft breath gives a strength
// 0..1 (it has to last a few frames, so a clap's crack hardly registers); a strong one held for
// about 0.2 s is a blow, which a tap, a clap, speech and music never are. Pure arithmetic on
// mono samples at any rate; short frames of about 16 ms.
#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace app {

class BreathDetector {
 public:
  struct Settings {
    float frameSeconds = 0.016f;  // one step; the spectrum looks at the last two
    float flatnessMin = 0.4f;     // mean of the bands' flatness (0 a pure tone, about 0.8 white noise)
    float softMarginDb = 10;      // above the floor, where a breath starts to count
    float softMinDb = -55;        // and never below this level (dB of full scale)
    float strongMarginDb = 14;    // a blow: this far above the floor...
    float strongMinDb = -28;      // ...and at least this loud
    float strongSeconds = 0.2f;   // held this long
    float softSeconds = 0.05f;    // a soft breath counts once it lasts this long
    float floorFallSeconds = 0.4f;
    float floorRiseSeconds = 2;        // the floor's pace up to a sound that is not a breath
    float floorRiseBreathSeconds = 8;  // and to one that is
    float warmupSeconds = 0.4f;        // the floor is taken from the first moments, quickly
    float attackSeconds = 0.04f;       // the strength's rise and fall
    float releaseSeconds = 0.15f;
  };

  struct Result {
    float strength = 0;  // after the samples fed: 0 calm .. 1 as strong as a blow
    bool blow = false;   // a strong breath ended its 0.2 s within them (once per breath)
  };

  explicit BreathDetector(int rate) : BreathDetector(rate, Settings{}) {}
  BreathDetector(int rate, const Settings& settings);

  Result Feed(std::span<const float> samples);
  // Forgets everything: the floor is learnt afresh.
  void Reset();

  int Rate() const { return rate_; }
  float FrameSeconds() const { return static_cast<float>(hop_) / static_cast<float>(rate_); }
  float Strength() const { return strength_; }
  float FloorDb() const { return floorDb_; }
  float LevelDb() const { return levelDb_; }    // the last step's level, dB of full scale
  float Flatness() const { return flatness_; }  // the last step's
  // The last three steps' power per frequency bin (0 to half the rate), summed.
  std::span<const float> Spectrum() const { return power_; }

 private:
  void Step();
  float BandFlatness() const;

  Settings s_;
  int rate_;
  std::size_t hop_, size_;  // step and spectrum window, in samples
  std::vector<float> window_, history_;
  std::size_t filled_ = 0;  // samples waiting for the next step
  std::vector<std::complex<float>> fft_, twiddle_;
  std::vector<std::size_t> reversed_;
  // The last three steps' power spectra, averaged, so one frame's chance peak does not count.
  std::vector<std::vector<float>> spectra_;
  std::size_t spectrumAt_ = 0;
  std::vector<float> power_;
  std::vector<std::pair<std::size_t, std::size_t>> bands_;  // bins [first, last)

  float time_ = 0;
  float floorDb_ = -100, levelDb_ = -100, flatness_ = 0;
  float strength_ = 0;
  float softRun_ = 0, strongRun_ = 0;
  int softGap_ = 0, strongGap_ = 0;
  bool blew_ = false;  // this breath has already blown
  bool blowNow_ = false;
};

}  // namespace app
