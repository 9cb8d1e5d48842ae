// The clips' recipes: filtered seeded noise, decaying partials and envelopes.
#include "sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

Signal Silence(double seconds) { return Signal(static_cast<std::size_t>(seconds * kRate), 0.0); }
double TimeAt(std::size_t i) { return static_cast<double>(i) / kRate; }
std::size_t SampleAt(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate); }

// A small seeded generator, so every build writes the same bytes.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 2685821657736338717ull + 1) {}
  // Uniform in [-1, 1).
  double Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t bits = (state_ * 2685821657736338717ull) >> 11;
    return static_cast<double>(bits) / static_cast<double>(1ull << 52) - 1.0;
  }
  // Uniform in [0, 1).
  double Unit() { return 0.5 * (Next() + 1); }

 private:
  std::uint64_t state_;
};

// Second-order filter sections after the usual cookbook formulas.
class Biquad {
 public:
  static Biquad BandPass(double freq, double q) {
    const double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
  }
  static Biquad LowPass(double freq, double q) {
    const double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  static Biquad HighPass(double freq, double q) {
    const double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  double Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }
  void Apply(Signal& s) {
    for (double& v : s) v = Process(v);
  }

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A one-pole low pass whose cutoff may change every sample.
class SweptLowPass {
 public:
  double Process(double x, double cutoff) {
    const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    y1_ += a * (x - y1_);
    y2_ += a * (y1_ - y2_);
    return y2_;
  }

 private:
  double y1_ = 0, y2_ = 0;
};

// A decaying sine partial added from `start` seconds on.
void AddPartial(Signal& s, double start, double freq, double amp, double decay, double phase = 0) {
  for (std::size_t i = SampleAt(start); i < s.size(); ++i) {
    const double t = TimeAt(i) - start;
    if (t > decay * 14) break;
    s[i] += amp * std::exp(-t / decay) * std::sin(2 * kPi * freq * t + phase);
  }
}

// A sine whose pitch glides exponentially from `from` to `to` Hz under a raised-sine envelope.
void AddGlide(Signal& s, double from, double to, double amp, double overtone) {
  double phase = 0;
  const double n = static_cast<double>(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double x = static_cast<double>(i) / n;
    const double freq = from * std::pow(to / from, x);
    phase += 2 * kPi * freq / kRate;
    // Quick rise, long smooth fall: soft, never a hard edge.
    const double env = x < 0.15 ? std::sin(0.5 * kPi * x / 0.15) : std::pow(std::cos(0.5 * kPi * (x - 0.15) / 0.85), 2);
    s[i] += amp * env * (std::sin(phase) + overtone * std::sin(2 * phase));
  }
}

// A burst of filtered noise with an exponential envelope, from `start` seconds on.
void AddBurst(Signal& s, Noise& noise, Biquad filter, double start, double amp, double decay) {
  for (std::size_t i = SampleAt(start); i < s.size(); ++i) {
    const double t = TimeAt(i) - start;
    if (t > decay * 12) break;
    s[i] += amp * std::exp(-t / decay) * filter.Process(noise.Next());
  }
}

// Short fades at both ends so no clip starts or stops with a click.
void Fade(Signal& s, double inSeconds, double outSeconds) {
  const auto in = SampleAt(inSeconds);
  const auto out = SampleAt(outSeconds);
  for (std::size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
  for (std::size_t i = 0; i < out && i < s.size(); ++i)
    s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

void Normalise(Signal& s, double peakDb) {
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  if (peak <= 0) return;
  const double gain = std::pow(10.0, peakDb / 20) / peak;
  for (double& v : s) v *= gain;
}

// Folds a signal `overlap` samples longer than the loop into the loop: its head is crossfaded
// (equal power, for noise) with what followed the loop's end, so the last sample runs on into
// the first exactly as it ran on into the sample after it.
Signal Loop(const Signal& x, std::size_t overlap) {
  const std::size_t n = x.size() - overlap;
  Signal out(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  for (std::size_t i = 0; i < overlap; ++i) {
    const double a = 0.5 * kPi * static_cast<double>(i) / static_cast<double>(overlap);
    out[i] = x[i] * std::sin(a) + x[n + i] * std::cos(a);
  }
  return out;
}

// A slow wobble that repeats exactly over `seconds`: sines of whole cycles per loop.
struct Wobble {
  double cycles, depth, phase;
};
double WobbleAt(const Wobble* w, std::size_t count, double t, double seconds) {
  double v = 0;
  for (std::size_t k = 0; k < count; ++k) v += w[k].depth * std::sin(2 * kPi * w[k].cycles * t / seconds + w[k].phase);
  return v;
}

// ---------------------------------------------------------------- the clips

// The lid flipped open: the cam's tick, then the lid's edge strikes its stop and the thin
// steel rings with inharmonic plate modes, the high ones dying first, with a small bounce.
Signal Open() {
  Signal s = Silence(0.6);
  Noise noise(11);
  AddBurst(s, noise, Biquad::BandPass(2600, 1.4), 0, 0.35, 0.0025);  // the cam
  const double strike = 0.014;
  struct Mode {
    double freq, amp, decay;
  };
  const Mode modes[] = {{3150, 1.0, 0.16},   {4420, 0.55, 0.10},  {5960, 0.62, 0.075}, {7340, 0.34, 0.05},
                        {9080, 0.26, 0.032}, {11250, 0.16, 0.02}, {1270, 0.22, 0.03}};
  for (const Mode& m : modes) {
    AddPartial(s, strike, m.freq, m.amp, m.decay);
    AddPartial(s, strike, m.freq * 1.0037, m.amp * 0.4, m.decay * 0.7, 1.3);         // a slow beat
    AddPartial(s, strike + 0.041, m.freq * 0.998, m.amp * 0.3, m.decay * 0.6, 2.1);  // the bounce
  }
  // The strike itself: a millisecond of bright noise at each touch.
  AddBurst(s, noise, Biquad::HighPass(4000, 0.7), strike, 0.9, 0.0011);
  AddBurst(s, noise, Biquad::HighPass(4000, 0.7), strike + 0.041, 0.3, 0.0008);
  Fade(s, 0.0005, 0.1);
  Normalise(s, -3.5);
  return s;
}

// The lid shut: a muffled knock of the lid on the case, low and short, no ring; the lid
// settles a hair later.
Signal Close() {
  Signal s = Silence(0.2);
  Noise noise(23);
  AddBurst(s, noise, Biquad::LowPass(900, 0.7), 0, 1.0, 0.006);
  AddPartial(s, 0, 175, 0.9, 0.022);
  AddPartial(s, 0, 430, 0.45, 0.012, 0.6);
  AddPartial(s, 0, 1150, 0.2, 0.005, 1.1);
  AddBurst(s, noise, Biquad::LowPass(700, 0.7), 0.016, 0.4, 0.004);
  AddPartial(s, 0.016, 210, 0.3, 0.015, 0.4);
  Biquad muffle = Biquad::LowPass(2200, 0.6);
  muffle.Apply(s);
  Fade(s, 0.0008, 0.05);
  Normalise(s, -6);
  return s;
}

// The flint wheel turning: the wheel's grit scraping the flint, band-limited rasp with a soft
// low rumble. A loop; the app sets its volume from the wheel's speed.
Signal Grind() {
  const double seconds = 1.2, overlap = 0.1, warm = 0.05;
  Signal x = Silence(warm + seconds + overlap);
  Noise noise(37);
  Noise ridge(41);
  Biquad rasp = Biquad::BandPass(2400, 0.9);
  Biquad rasp2 = Biquad::BandPass(3900, 1.8);
  Biquad rumble = Biquad::BandPass(520, 1.2);
  // The ridges of the wheel pass the flint: each lifts the scrape for a few milliseconds.
  double nextRidge = 0, lastRidge = -1, ridgeAmp = 1;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double t = TimeAt(i);
    if (t >= nextRidge) {
      lastRidge = nextRidge;
      ridgeAmp = 0.6 + 0.4 * ridge.Unit();
      nextRidge += 0.009 * (0.6 + 0.8 * ridge.Unit());
    }
    const double lift = 0.45 + 0.55 * ridgeAmp * std::exp(-(t - lastRidge) / 0.004);
    const double n = noise.Next();
    x[i] = lift * (0.55 * rasp.Process(n) + 0.25 * rasp2.Process(n)) + 0.35 * rumble.Process(n);
  }
  Biquad tame = Biquad::LowPass(7000, 0.7);  // grit, not hiss
  tame.Apply(x);
  x.erase(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(SampleAt(warm)));
  Signal s = Loop(x, SampleAt(overlap));
  Normalise(s, -9);
  return s;
}

// The flint's crackle: sparse, sharp, uneven ticks of burning flint dust, brighter than the
// rasp. A loop laid over the grind, louder the faster the wheel turns.
Signal Grit() {
  const double seconds = 1.1, overlap = 0.08;
  Signal x = Silence(seconds + overlap);
  Noise noise(53);
  Noise when(59);
  for (double t = 0.002; t < seconds + overlap - 0.01; t += 0.004 + 0.03 * when.Unit()) {
    // Mostly small ticks, now and then a loud one.
    const double u = when.Unit();
    const double amp = 0.15 + 0.85 * u * u * u;
    const double bright = 2500 + 4500 * when.Unit();
    AddBurst(x, noise, Biquad::BandPass(bright, 1.1), t, amp, 0.0004 + 0.0008 * when.Unit());
  }
  Biquad tame = Biquad::LowPass(9000, 0.7);
  tame.Apply(x);
  Signal s = Loop(x, SampleAt(overlap));
  Normalise(s, -9);
  return s;
}

// A strong strike catching the flint: a snap and a short spray of crackle.
Signal Chirkash() {
  Signal s = Silence(0.16);
  Noise noise(61);
  Noise when(67);
  AddBurst(s, noise, Biquad::BandPass(3300, 1.0), 0.001, 1.0, 0.0012);
  for (double t = 0.006; t < 0.12; t += 0.003 + 0.012 * when.Unit()) {
    const double amp = (0.2 + 0.6 * when.Unit()) * std::exp(-t / 0.06);
    AddBurst(s, noise, Biquad::BandPass(2800 + 4000 * when.Unit(), 1.2), t, amp, 0.0004 + 0.0006 * when.Unit());
  }
  Biquad body = Biquad::BandPass(1800, 0.8);  // the wheel's scrape under it
  for (std::size_t i = 0; i < s.size(); ++i) s[i] += 0.12 * std::exp(-TimeAt(i) / 0.04) * body.Process(noise.Next());
  Biquad tame = Biquad::LowPass(10000, 0.7);
  tame.Apply(s);
  Fade(s, 0.0005, 0.03);
  Normalise(s, -9);
  return s;
}

// The flame catching: a soft, low, breathy swell that opens up and settles ("whoomp").
Signal Ignite() {
  Signal s = Silence(0.38);
  Noise noise(71);
  SweptLowPass breath;
  Biquad soft = Biquad::LowPass(2400, 0.7);  // a breath, no hiss
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = TimeAt(i);
    const double rise = t < 0.05 ? std::pow(std::sin(0.5 * kPi * t / 0.05), 2) : 1.0;
    const double env = rise * std::exp(-std::max(0.0, t - 0.05) / 0.085);
    // The air rushes in: the noise opens from a murmur to a breath and closes again.
    const double cutoff = t < 0.06 ? 180 + 1500 * t / 0.06 : 380 + 1300 * std::exp(-(t - 0.06) / 0.07);
    const double freq = 68 + 50 * std::min(1.0, t / 0.08);
    phase += 2 * kPi * freq / kRate;
    s[i] = env * (2.2 * soft.Process(breath.Process(noise.Next(), cutoff)) + 0.45 * std::sin(phase));
  }
  Fade(s, 0.001, 0.06);
  Normalise(s, -7);
  return s;
}

// The flame burning: a soft roar of low-passed noise whose loudness and brightness flutter
// slowly, as a petrol flame's does. A loop; the app follows the flame's size with its volume.
Signal Burn() {
  const double seconds = 3.0, overlap = 0.3, warm = 0.1;
  Signal x = Silence(warm + seconds + overlap);
  Noise noise(79);
  Biquad roar = Biquad::LowPass(420, 0.7);
  Biquad roar2 = Biquad::LowPass(420, 0.7);
  Biquad body = Biquad::BandPass(170, 0.8);
  Biquad air = Biquad::BandPass(1300, 0.7);
  // Whole cycles per loop, so the flutter itself repeats seamlessly.
  const Wobble slow[] = {{1, 0.16, 0.3}, {2, 0.12, 2.0}, {5, 0.08, 4.1}};
  const Wobble flicker[] = {{16, 0.07, 1.1}, {19, 0.05, 5.2}, {23, 0.04, 0.2}};
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double t = TimeAt(i) - warm;  // the wobble's own clock starts with the loop
    const double level = 1 + WobbleAt(slow, 3, t, seconds) + WobbleAt(flicker, 3, t, seconds);
    const double bright = 0.5 + 0.5 * WobbleAt(slow, 3, t + 0.37, seconds) / 0.36;
    const double n = noise.Next();
    x[i] = level * (roar2.Process(roar.Process(n)) * 1.4 + 0.5 * body.Process(n) + 0.05 * bright * air.Process(n));
  }
  Biquad soft = Biquad::LowPass(2500, 0.6);  // a rustle, never a hiss
  soft.Apply(x);
  x.erase(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(SampleAt(warm)));
  Signal s = Loop(x, SampleAt(overlap));
  Normalise(s, -10);
  return s;
}

// A soft tick: a tiny damped knock, rounded by a low pass.
Signal Tick(double freq, double decay, double seconds, double peakDb, std::uint64_t seed) {
  Signal s = Silence(seconds);
  Noise noise(seed);
  AddPartial(s, 0, freq, 1.0, decay);
  AddPartial(s, 0, freq * 2.3, 0.25, decay * 0.5, 0.9);
  AddBurst(s, noise, Biquad::BandPass(freq * 1.6, 1.2), 0, 0.5, decay * 0.4);
  Biquad soften = Biquad::LowPass(freq * 3, 0.7);
  soften.Apply(s);
  Fade(s, 0.0015, seconds * 0.4);
  Normalise(s, peakDb);
  return s;
}

// A soft blip gliding in pitch; popups rise or fall by about a fifth.
Signal Glide(double from, double to, double seconds, double peakDb) {
  Signal s = Silence(seconds);
  AddGlide(s, from, to, 1.0, 0.12);
  Fade(s, 0.002, 0.01);
  Normalise(s, peakDb);
  return s;
}

// A switch turned off: a small mechanical tick, then a quick drop of an octave.
Signal SwitchOff() {
  Signal s = Silence(0.08);
  AddGlide(s, 700, 350, 1.0, 0.25);
  Noise noise(13);
  AddBurst(s, noise, Biquad::BandPass(2400, 1.5), 0, 0.6, 0.0015);
  Fade(s, 0.001, 0.01);
  Normalise(s, -15);
  return s;
}

void Put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

const std::vector<ClipRecipe>& Clips() {
  static const std::vector<ClipRecipe> clips = {
      {"open", Open, false},
      {"close", Close, false},
      {"chirkash", Chirkash, false},
      {"grind", Grind, true},
      {"grit", Grit, true},
      {"ignite", Ignite, false},
      {"burn", Burn, true},
      {"click", [] { return Tick(1700, 0.0045, 0.05, -12, 5); }, false},
      {"back", [] { return Tick(1050, 0.0055, 0.055, -14, 7); }, false},
      {"Back", SwitchOff, false},
      {"popupOpen", [] { return Glide(560, 840, 0.14, -16); }, false},
      {"popupClose", [] { return Glide(840, 560, 0.14, -16); }, false},
  };
  return clips;
}

std::vector<std::int16_t> Quantise(const Signal& s) {
  std::vector<std::int16_t> out;
  out.reserve(s.size());
  for (double v : s) out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)));
  return out;
}

bool WriteWav(const std::filesystem::path& file, const Signal& s) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (std::int16_t v : Quantise(s)) Put16(out, static_cast<std::uint16_t>(v));
  return static_cast<bool>(out);
}

}  // namespace synth
