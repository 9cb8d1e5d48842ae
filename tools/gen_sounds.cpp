// Synthesises the app's sound clips at build time: 44.1 kHz, 16-bit mono WAV, deterministic.
// Plain C++ with no dependencies; run as `gen_sounds <output folder>`.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

Signal Silence(double seconds) { return Signal(static_cast<std::size_t>(seconds * kRate), 0.0); }
double TimeAt(std::size_t i) { return static_cast<double>(i) / kRate; }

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

// A decaying sine partial added from `start` seconds on.
void AddPartial(Signal& s, double start, double freq, double amp, double decay, double phase = 0) {
  for (std::size_t i = static_cast<std::size_t>(start * kRate); i < s.size(); ++i) {
    const double t = TimeAt(i) - start;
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
  for (std::size_t i = static_cast<std::size_t>(start * kRate); i < s.size(); ++i) {
    const double t = TimeAt(i) - start;
    if (t > decay * 12) break;
    s[i] += amp * std::exp(-t / decay) * filter.Process(noise.Next());
  }
}

// Short fades at both ends so no clip starts or stops with a click.
void Fade(Signal& s, double inSeconds, double outSeconds) {
  const auto in = static_cast<std::size_t>(inSeconds * kRate);
  const auto out = static_cast<std::size_t>(outSeconds * kRate);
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

// ---------------------------------------------------------------- the clips

// The lid opening: a small steel part struck, ringing out. Partials of a free bar, each with a
// slightly detuned twin for a slow shimmer; the high ones die first.
Signal Open() {
  Signal s = Silence(0.9);
  const double base = 2350;
  struct Mode {
    double ratio, amp, decay;
  };
  const Mode modes[] = {
      {1.0, 1.0, 0.24}, {1.47, 0.45, 0.18}, {2.756, 0.5, 0.12}, {3.73, 0.22, 0.07}, {5.404, 0.14, 0.04}};
  for (const Mode& m : modes) {
    AddPartial(s, 0, base * m.ratio, m.amp, m.decay);
    AddPartial(s, 0, base * m.ratio * 1.0023, m.amp * 0.45, m.decay * 0.8, 1.3);
  }
  // The strike itself: a few milliseconds of bright noise.
  Noise noise(11);
  AddBurst(s, noise, Biquad::HighPass(3500, 0.7), 0, 0.5, 0.0022);
  Fade(s, 0.0008, 0.12);
  Normalise(s, -3);
  return s;
}

// The lid closing: a heavier, duller clack; low damped modes and a muffled knock.
Signal Close() {
  Signal s = Silence(0.22);
  Noise noise(23);
  AddBurst(s, noise, Biquad::LowPass(1600, 0.8), 0, 1.0, 0.012);
  AddPartial(s, 0, 610, 0.7, 0.03);
  AddPartial(s, 0, 1390, 0.35, 0.018, 0.7);
  AddPartial(s, 0, 2300, 0.12, 0.012, 1.9);
  // The lid settles a hair later: a smaller second knock.
  AddBurst(s, noise, Biquad::LowPass(1200, 0.8), 0.018, 0.35, 0.008);
  AddPartial(s, 0.018, 520, 0.25, 0.025);
  Fade(s, 0.0005, 0.04);
  Normalise(s, -3);
  return s;
}

// The flint wheel: ridges of the wheel catching the flint, each a sharp click and a scrape of
// band-passed grit after it, coming fast and spreading out as the wheel spins down.
Signal Chirkash() {
  const double length = 0.36;
  Signal s = Silence(length);
  Noise noise(37);
  Noise jitter(41);
  std::vector<double> ridges;
  for (double t = 0.003, gap = 0.0075; t < length - 0.035; gap *= 1.05) {
    ridges.push_back(t);
    t += gap * (1 + 0.2 * jitter.Next());
  }
  Biquad grit = Biquad::BandPass(4300, 0.8);
  Biquad body = Biquad::BandPass(2000, 1.6);
  std::size_t next = 0;
  double lastRidge = -1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = TimeAt(i);
    while (next < ridges.size() && ridges[next] <= t) lastRidge = ridges[next++];
    const double scrape = lastRidge < 0 ? 0 : 0.25 + 0.75 * std::exp(-(t - lastRidge) / 0.0035);
    const double env = std::min(1.0, t / 0.008) * std::exp(-t / 0.15);
    const double n = noise.Next();
    s[i] += env * scrape * (0.4 * grit.Process(n) + 0.25 * body.Process(n));
  }
  for (double t : ridges) {
    const double amp = 0.7 * std::exp(-t / 0.17) * (0.8 + 0.2 * jitter.Next());
    AddBurst(s, noise, Biquad::HighPass(2200 + 600 * jitter.Next(), 0.9), t, amp, 0.0007);
  }
  Biquad tame = Biquad::LowPass(12000, 0.7);  // grit, not fizz
  tame.Apply(s);
  Fade(s, 0.001, 0.05);
  Normalise(s, -3);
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

// ---------------------------------------------------------------- output

void Put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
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
  for (double v : s) {
    const double clamped = std::clamp(v, -1.0, 1.0);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_sounds <output folder>\n");
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct Clip {
    const char* name;
    std::function<Signal()> make;
  };
  const Clip clips[] = {
      {"open", Open},
      {"close", Close},
      {"chirkash", Chirkash},
      {"click", [] { return Tick(1700, 0.0045, 0.05, -12, 5); }},
      {"back", [] { return Tick(1050, 0.0055, 0.055, -14, 7); }},
      {"Back", SwitchOff},
      {"popupOpen", [] { return Glide(560, 840, 0.14, -16); }},
      {"popupClose", [] { return Glide(840, 560, 0.14, -16); }},
  };
  for (const Clip& clip : clips) {
    const auto file = dir / (std::string(clip.name) + ".wav");
    if (!WriteWav(file, clip.make())) {
      std::fprintf(stderr, "gen_sounds: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
