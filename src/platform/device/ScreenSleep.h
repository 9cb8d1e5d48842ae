// Whether the display may dim and sleep while the app shows: allowed, the system's own
// time-out applies; forbidden, the screen stays awake. A backend puts back, as the app ends,
// whatever the system had before the app changed it.
#pragma once

#include <vector>

namespace device {

class ScreenSleep {
 public:
  virtual ~ScreenSleep() = default;
  virtual void Allow(bool allowed) = 0;
  virtual bool Allowed() const = 0;
};

// Keeps every call's value, in order; starts allowed.
class RecordingScreenSleep : public ScreenSleep {
 public:
  void Allow(bool allowed) override {
    calls.push_back(allowed);
    allowed_ = allowed;
  }
  bool Allowed() const override { return allowed_; }
  std::vector<bool> calls;

 private:
  bool allowed_ = true;
};

}  // namespace device
