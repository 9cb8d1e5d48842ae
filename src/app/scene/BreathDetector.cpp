// A step every frameSeconds: the step's level in dB, a Hann-windowed FFT of the last two steps,
// its power averaged over three steps, and the flatness (geometric over arithmetic mean of the
// bins) inside six log-spaced bands from 200 Hz to 5 kHz. Flatness within a band ignores the
// overall tilt of a breath's spectrum but sees a voice's harmonics and an instrument's partials.
#include "app/scene/BreathDetector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {
namespace {

constexpr float kBreathSilenceDb = -100;
constexpr float kBreathBandLowHz = 200, kBreathBandHighHz = 5000;
constexpr int kBreathBands = 6;
constexpr std::size_t kBreathSpectra = 3;
// A step that misses the mark between steps that make it does not break a run.
constexpr int kBreathGapSteps = 1;

float BreathDb(double meanSquare) {
  return std::max(kBreathSilenceDb, static_cast<float>(10 * std::log10(meanSquare + 1e-12)));
}

// Moves `value` towards `target` as a first-order lag of `seconds` would over `dt`.
float BreathLag(float value, float target, float dt, float seconds) {
  if (seconds <= 0) return target;
  return value + (target - value) * (1 - std::exp(-dt / seconds));
}

}  // namespace

BreathDetector::BreathDetector(int rate, const Settings& settings) : s_(settings), rate_(std::max(1000, rate)) {
  hop_ = std::max<std::size_t>(16, static_cast<std::size_t>(std::lround(s_.frameSeconds * static_cast<float>(rate_))));
  size_ = 1;
  while (size_ < 2 * hop_) size_ *= 2;
  window_.resize(size_);
  for (std::size_t i = 0; i < size_; ++i)
    window_[i] =
        0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(size_));
  history_.assign(size_, 0.f);
  // The window's real samples go in as half as many complex ones (even and odd samples), so the
  // spectrum takes a transform of half the size and one pass to untangle it.
  const std::size_t half = size_ / 2;
  fft_.resize(half);
  twiddle_.resize(half);
  for (std::size_t i = 0; i < half; ++i)
    twiddle_[i] = std::polar(1.f, -2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(size_));
  reversed_.resize(half);
  int bits = 0;
  while ((std::size_t{1} << bits) < half) ++bits;
  for (std::size_t i = 0; i < half; ++i) {
    std::size_t r = 0;
    for (int b = 0; b < bits; ++b)
      if (i & (std::size_t{1} << b)) r |= std::size_t{1} << (bits - 1 - b);
    reversed_[i] = r;
  }
  spectra_.assign(kBreathSpectra, std::vector<float>(size_ / 2 + 1, 0.f));
  power_.assign(size_ / 2 + 1, 0.f);
  const float binHz = static_cast<float>(rate_) / static_cast<float>(size_);
  const float top = std::min(kBreathBandHighHz, 0.45f * static_cast<float>(rate_));
  for (int b = 0; b < kBreathBands; ++b) {
    const float lo = kBreathBandLowHz * std::pow(top / kBreathBandLowHz, static_cast<float>(b) / kBreathBands);
    const float hi = kBreathBandLowHz * std::pow(top / kBreathBandLowHz, static_cast<float>(b + 1) / kBreathBands);
    const auto first = static_cast<std::size_t>(std::ceil(lo / binHz));
    const auto last = std::min(size_ / 2, static_cast<std::size_t>(std::ceil(hi / binHz)));
    if (last > first + 1) bands_.emplace_back(first, last);
  }
  Reset();
}

void BreathDetector::Reset() {
  std::fill(history_.begin(), history_.end(), 0.f);
  for (auto& spectrum : spectra_) std::fill(spectrum.begin(), spectrum.end(), 0.f);
  filled_ = 0;
  spectrumAt_ = 0;
  time_ = 0;
  floorDb_ = levelDb_ = kBreathSilenceDb;
  flatness_ = strength_ = softRun_ = strongRun_ = 0;
  softGap_ = strongGap_ = 0;
  blew_ = blowNow_ = false;
}

BreathDetector::Result BreathDetector::Feed(std::span<const float> samples) {
  Result result;
  for (float x : samples) {
    // The newest samples at the end of the history; a step each hop.
    history_[size_ - hop_ + filled_] = std::isfinite(x) ? std::clamp(x, -1.f, 1.f) : 0.f;
    if (++filled_ < hop_) continue;
    filled_ = 0;
    Step();
    result.blow = result.blow || blowNow_;
    std::copy(history_.begin() + static_cast<std::ptrdiff_t>(hop_), history_.end(), history_.begin());
  }
  result.strength = strength_;
  return result;
}

float BreathDetector::BandFlatness() const {
  if (bands_.empty()) return 0;
  float sum = 0;
  for (const auto& [first, last] : bands_) {
    double logSum = 0, linSum = 0;
    for (std::size_t k = first; k < last; ++k) {
      const double p = static_cast<double>(power_[k]) + 1e-20;
      logSum += std::log(p);
      linSum += p;
    }
    const auto n = static_cast<double>(last - first);
    sum += static_cast<float>(std::exp(logSum / n) / (linSum / n));
  }
  return sum / static_cast<float>(bands_.size());
}

void BreathDetector::Step() {
  const float dt = FrameSeconds();
  time_ += dt;
  blowNow_ = false;

  double meanSquare = 0;
  for (std::size_t i = size_ - hop_; i < size_; ++i) meanSquare += static_cast<double>(history_[i]) * history_[i];
  levelDb_ = BreathDb(meanSquare / static_cast<double>(hop_));

  const std::size_t half = size_ / 2;
  for (std::size_t i = 0; i < half; ++i)
    fft_[reversed_[i]] = {history_[2 * i] * window_[2 * i], history_[2 * i + 1] * window_[2 * i + 1]};
  // Products written out: the complex operator's checks for infinities cost more than the sum.
  auto times = [](std::complex<float> a, std::complex<float> b) {
    return std::complex<float>{a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
  };
  for (std::size_t len = 2; len <= half; len *= 2) {
    const std::size_t step = size_ / len;
    for (std::size_t at = 0; at < half; at += len)
      for (std::size_t j = 0; j < len / 2; ++j) {
        const std::complex<float> t = times(twiddle_[j * step], fft_[at + j + len / 2]);
        fft_[at + j + len / 2] = fft_[at + j] - t;
        fft_[at + j] += t;
      }
  }
  std::vector<float>& newest = spectra_[spectrumAt_];
  spectrumAt_ = (spectrumAt_ + 1) % spectra_.size();
  for (std::size_t k = 0; k < power_.size(); ++k) {
    // Bin k of the real window from bins k and half - k of the even and odd samples' spectrum.
    const std::complex<float> z = fft_[k % half], mirror = std::conj(fft_[(half - k) % half]);
    const std::complex<float> even = 0.5f * (z + mirror), d = z - mirror, odd{0.5f * d.imag(), -0.5f * d.real()};
    const std::complex<float> w = k < half ? twiddle_[k] : std::complex<float>{-1, 0};
    newest[k] = std::norm(even + times(w, odd));
    float sum = 0;
    for (const auto& spectrum : spectra_) sum += spectrum[k];
    power_[k] = sum;
  }
  flatness_ = BandFlatness();

  const bool noisy = flatness_ >= s_.flatnessMin;
  const float onset = std::max(floorDb_ + s_.softMarginDb, s_.softMinDb);
  const float strongAt = std::max({floorDb_ + s_.strongMarginDb, s_.strongMinDb, onset + 6});
  const bool breathLike = noisy && levelDb_ > onset;

  // The floor: learnt quickly at first, then down at once, up slowly.
  if (time_ <= s_.warmupSeconds)
    floorDb_ = time_ <= dt ? levelDb_ : BreathLag(floorDb_, levelDb_, dt, 0.1f);
  else if (levelDb_ < floorDb_)
    floorDb_ = BreathLag(floorDb_, levelDb_, dt, s_.floorFallSeconds);
  else
    floorDb_ = BreathLag(floorDb_, levelDb_, dt, breathLike ? s_.floorRiseBreathSeconds : s_.floorRiseSeconds);
  if (time_ <= s_.warmupSeconds) {
    strength_ = 0;
    return;
  }

  auto run = [dt](bool on, float& length, int& gap) {
    if (on) {
      length += dt;
      gap = 0;
    } else if (length > 0 && ++gap > kBreathGapSteps) {
      length = 0;
      gap = 0;
    }
  };
  run(breathLike, softRun_, softGap_);
  run(breathLike && levelDb_ >= strongAt, strongRun_, strongGap_);
  if (strongRun_ == 0) blew_ = false;
  if (strongRun_ >= s_.strongSeconds && !blew_) {
    blew_ = true;
    blowNow_ = true;
  }

  float target = 0;
  if (breathLike && softRun_ >= s_.softSeconds) target = std::clamp((levelDb_ - onset) / (strongAt - onset), 0.f, 1.f);
  strength_ = BreathLag(strength_, target, dt, target > strength_ ? s_.attackSeconds : s_.releaseSeconds);
}

}  // namespace app
