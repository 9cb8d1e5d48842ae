// Noise from a seeded xorshift; filters are one-pole sections and RBJ biquads.
#include "sound/MicSignals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace mic {
namespace {

constexpr double kPi = std::numbers::pi;

class Noise {
 public:
  // Multiplying by a large odd constant spreads neighbouring seeds such as 12 and 13 far apart, so
  // parts seeded one after another don't start alike. Xorshift can never leave a state of zero,
  // hence the replacement by 1.
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
    if (state_ == 0) state_ = 1;
  }
  double Next() {  // uniform -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }
  // `hi` itself is never reached, so truncating Range(0, 4.999) gives an index from 0 to 4.
  double Range(double lo, double hi) { return lo + (hi - lo) * 0.5 * (Next() + 1); }

 private:
  std::uint32_t state_;
};

struct OnePole {
  double a = 0, y = 0;
  // `a` is the share of the remaining gap closed per sample: 4000 Hz at a rate of 16000 gives 1 -
  // exp(-pi/2), about 0.79.
  OnePole(double hz, int rate) : a(1 - std::exp(-2 * kPi * hz / rate)) {}
  double Low(double x) { return y += a * (x - y); }
  // Runs Low and so advances the same state; call just one of the two, once per sample.
  double High(double x) { return x - Low(x); }
};

// A band-pass biquad (constant peak gain) at `hz` with quality `q`.
struct Resonator {
  double b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  Resonator(double hz, double q, int rate) {
    const double w = 2 * kPi * hz / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  double Run(double x) {
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Negative lengths count as zero and fractions of a sample are dropped.
std::size_t Count(int rate, double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * rate); }

// Scales `s` so its RMS over the samples above a tenth of its peak is `db`.
void ScaleTo(Samples& s, double db) {
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  // An empty or silent signal has no level to scale from and stays as it is.
  if (peak <= 0) return;
  double sum = 0;
  std::size_t n = 0;
  for (float x : s)
    if (std::abs(x) > 0.1f * peak) {
      // Leaving out quiet samples keeps pauses and fades from dragging the measure down, so speech
      // with long gaps gets the same loudness as speech with short ones.
      sum += static_cast<double>(x) * x;
      ++n;
    }
  // The envelope's loud part: the RMS of samples within 20 dB of the peak region.
  const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, n)));
  // For -20 dB the target is 0.1, so a measured RMS of 0.05 gives a gain of 2. Peaks pushed past
  // full scale are clipped below, which can leave the result under `db`.
  const double gain = std::pow(10.0, db / 20) / std::max(1e-9, rms);
  for (float& x : s) x = static_cast<float>(std::clamp(x * gain, -1.0, 1.0));
}

// Pinkish noise: white through three one-pole low passes mixed (a rough -3 dB per octave).
double PinkStep(Noise& n, OnePole& p1, OnePole& p2, OnePole& p3) {
  // One white sample feeds all three filters, so each must be stepped exactly once per output
  // sample.
  const double w = n.Next();
  return 0.5 * p1.Low(w) * 4 + 0.3 * p2.Low(w) * 2 + 0.2 * p3.Low(w) + 0.1 * w;
}

}  // namespace

Samples Silence(int rate, double seconds) { return Samples(Count(rate, seconds), 0.f); }

Samples Breath(int rate, double seconds, double db, std::uint32_t seed) {
  Noise n(seed);
  OnePole low(4000, rate), high(100, rate), tilt(900, rate), waver(3, rate);
  Samples s(Count(rate, seconds));
  const double attack = 0.06, release = 0.15;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The smaller of the two ramps wins. A breath shorter than 0.21 s never reaches the full
    // envelope: at 0.105 s the ramps cross at 0.5, and ScaleTo makes up the level afterwards.
    const double env =
        std::clamp(std::min(t / attack, (seconds - t) / release), 0.0, 1.0) * (0.85 + 0.15 * waver.Low(n.Next() * 30));
    const double w = n.Next();
    const double air = high.High(low.Low(0.55 * w + 0.45 * tilt.Low(w) * 3));
    s[i] = static_cast<float>(env * air);
  }
  ScaleTo(s, db);
  return s;
}

Samples RoomNoise(int rate, double seconds, double db, std::uint32_t seed) {
  Noise n(seed);
  OnePole p1(120, rate), p2(700, rate), p3(3000, rate);
  Samples s(Count(rate, seconds));
  for (float& x : s) x = static_cast<float>(PinkStep(n, p1, p2, p3));
  ScaleTo(s, db);
  return s;
}

Samples Speech(int rate, double seconds, double db, std::uint32_t seed) {
  Noise n(seed);
  // Formants (Hz) of five vowels.
  constexpr double kVowels[][3] = {
      {730, 1090, 2440}, {270, 2290, 3010}, {300, 870, 2240}, {530, 1840, 2480}, {570, 840, 2410}};
  Samples s(Count(rate, seconds), 0.f);
  // Speech starts after 50 ms of silence; a shorter clip skips the loop and stays silent.
  std::size_t at = Count(rate, 0.05);
  int syllable = 0;
  while (at < s.size()) {
    // Every random choice draws from the one generator, so adding or reordering a draw changes all
    // that follows for the same seed.
    const double length = n.Range(0.12, 0.26);
    const double pitch = n.Range(100, 230), glide = n.Range(-0.25, 0.15);
    const double* f = kVowels[static_cast<std::size_t>(n.Range(0, 4.999))];
    // Fresh filters for each syllable, so no ringing carries over from the previous vowel.
    Resonator r1(f[0], 8, rate), r2(f[1], 10, rate), r3(f[2], 12, rate);
    OnePole glottis(800, rate);
    double phase = 0;
    const std::size_t count = Count(rate, length);
    for (std::size_t i = 0; i < count && at + i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double env = std::clamp(std::min(t / 0.025, (length - t) / 0.04), 0.0, 1.0);
      // Phase counts cycles: 100 Hz at a rate of 16000 adds 0.00625 per sample, a pulse every 160
      // samples. A glide of -0.25 takes 200 Hz down to 150 by the syllable's end.
      phase += pitch * (1 + glide * t / length) / rate;
      double pulse = 0;
      if (phase >= 1) {
        // Keeping the remainder instead of resetting to 0 stops rounding to whole samples from
        // pulling the pitch flat.
        phase -= 1;
        pulse = 1;
      }
      const double source = glottis.Low(pulse * 40) + 0.02 * n.Next();  // a little breathiness
      s[at + i] += static_cast<float>(env * (r1.Run(source) + 0.6 * r2.Run(source) + 0.3 * r3.Run(source)));
    }
    at += count;
    // Every third syllable ends in a hissed consonant ("s", "sh"), about 110 ms.
    if (++syllable % 3 == 0) {
      OnePole hiss(n.Range(2500, 4500), rate);
      const std::size_t len = Count(rate, n.Range(0.09, 0.13));
      for (std::size_t i = 0; i < len && at + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(len);
        s[at + i] += static_cast<float>(0.25 * std::sin(kPi * t) * hiss.High(n.Next()));
      }
      at += len;
    }
    at += Count(rate, n.Range(0.06, 0.16));
  }
  ScaleTo(s, db);
  return s;
}

Samples Music(int rate, double seconds, double db, std::uint32_t seed) {
  Noise n(seed);
  Samples s(Count(rate, seconds), 0.f);
  auto note = [&](double start, double length, double hz, double gain) {
    const std::size_t from = Count(rate, start), count = Count(rate, length);
    for (std::size_t i = 0; i < count && from + i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double env = std::min(1.0, t / 0.01) * std::exp(-2.5 * t) * std::clamp((length - t) / 0.05, 0.0, 1.0);
      double v = 0;
      // The highest tune note, semitone 19, is about 659 Hz, so its sixth harmonic is near 3955
      // Hz, still below half of an 8000 Hz rate. Higher notes or more harmonics would alias there.
      for (int h = 1; h <= 6; ++h) v += std::sin(2 * kPi * hz * h * t) / (h * h);
      s[from + i] += static_cast<float>(gain * env * v);
    }
  };
  auto hz = [](int semitone) { return 220.0 * std::pow(2.0, semitone / 12.0); };
  constexpr int kChords[][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {-3, 0, 4}};
  constexpr int kTune[] = {12, 14, 16, 19, 16, 14, 12, 11, 9, 11, 12, 7};
  for (double t = 0; t < seconds; t += 1.0) {
    const auto& chord = kChords[static_cast<std::size_t>(n.Range(0, 3.999))];
    for (int semitone : chord) note(t, 1.0, hz(semitone), 0.3);
  }
  std::size_t k = 0;
  // The tune's order is fixed, with twelve notes repeating every 3 s; the seed picks only the
  // chords.
  for (double t = 0; t < seconds; t += 0.25, ++k) note(t, 0.25, hz(kTune[k % std::size(kTune)]), 0.5);
  ScaleTo(s, db);
  return s;
}

Samples Clap(int rate, double db, std::uint32_t seed) {
  Noise n(seed);
  OnePole high(800, rate), body(2500, rate);
  Samples s(Count(rate, 0.035), 0.f);
  for (double burst : {0.0, 0.004, 0.009}) {
    const std::size_t from = Count(rate, burst);
    // Each burst runs to the clip's end, so the tails overlap and add up.
    for (std::size_t i = from; i < s.size(); ++i) {
      const double t = static_cast<double>(i - from) / rate;
      s[i] += static_cast<float>(std::exp(-t / 0.005) * body.Low(high.High(n.Next())) * 3);
    }
  }
  ScaleTo(s, db);
  return s;
}

Samples Tap(int rate, double db, std::uint32_t seed) {
  Noise n(seed);
  OnePole dull(1200, rate);
  Samples s(Count(rate, 0.03), 0.f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double thump = std::sin(2 * kPi * 140 * t) * std::exp(-t / 0.008);
    const double click = dull.Low(n.Next()) * std::exp(-t / 0.002);
    s[i] = static_cast<float>(thump + 2 * click);
  }
  ScaleTo(s, db);
  return s;
}

// `a` never shrinks, and a gap before `at` is filled with silence. Sums are clamped to full scale.
void MixInto(Samples& a, const Samples& b, double at, int rate) {
  const std::size_t from = Count(rate, at);
  if (a.size() < from + b.size()) a.resize(from + b.size(), 0.f);
  for (std::size_t i = 0; i < b.size(); ++i) a[from + i] = std::clamp(a[from + i] + b[i], -1.f, 1.f);
}

void Append(Samples& a, const Samples& b) { a.insert(a.end(), b.begin(), b.end()); }

// Unlike ScaleTo this averages over all samples, pauses included, so a part made at -20 dB
// followed by equal silence reads about 3 dB lower. The small constant makes empty or silent input
// give -120 instead of minus infinity.
double LevelDb(const Samples& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return 10 * std::log10(sum / static_cast<double>(std::max<std::size_t>(1, s.size())) + 1e-12);
}

bool WriteRawF32(const std::filesystem::path& file, const Samples& s) {
  std::FILE* f = std::fopen(file.string().c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  for (float x : s) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof x);
    std::memcpy(&bits, &x, sizeof bits);
    // Shifting the bits out puts the low byte first whatever the host's byte order: 1.0f
    // (0x3f800000) becomes 00 00 80 3f.
    const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                    static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    ok = ok && std::fwrite(bytes, 1, 4, f) == 4;
  }
  // fclose comes first so the file is closed even after a failed write, and an error while
  // flushing buffered data also counts as failure.
  return std::fclose(f) == 0 && ok;
}

}  // namespace mic
