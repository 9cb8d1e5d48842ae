// Vibration: buzz for a number of milliseconds. The desktop has no motor, so where no
// rumble device exists the buzz is shown instead: a short shake that the scene reads.
#pragma once

#include <vector>

namespace device {

class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

// Records every request; used by tests.
class RecordingVibration : public Vibration {
 public:
  void Vibrate(int milliseconds) override { calls.push_back(milliseconds); }
  std::vector<int> calls;
};

// The desktop stand-in: remembers the buzz so the scene can shake the lighter for as long.
class VisibleVibration : public Vibration {
 public:
  void Vibrate(int milliseconds) override {
    if (milliseconds > 0) remainingSeconds_ = static_cast<float>(milliseconds) / 1000.f;
  }
  // Advances the buzz; the scene calls it once per frame with real seconds.
  void Advance(float seconds) { remainingSeconds_ = remainingSeconds_ > seconds ? remainingSeconds_ - seconds : 0; }
  bool Buzzing() const { return remainingSeconds_ > 0; }
  float RemainingSeconds() const { return remainingSeconds_; }

 private:
  float remainingSeconds_ = 0;
};

}  // namespace device
