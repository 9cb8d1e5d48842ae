// A microphone for tests and headless runs: it hears what a test feeds it, counts its opens
// and closes, and can be told to refuse opening, as a machine without a microphone does.
#pragma once

#include <span>
#include <vector>

#include "platform/engine/audio/CaptureDevice.h"

namespace engine {

class FakeCaptureDevice : public CaptureDevice {
 public:
  bool Open(int rate) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  int Rate() const override { return rate_; }
  void Read(std::vector<float>& out) override;

  // Heard by the next Read while open; dropped while closed, as a closed microphone hears nothing.
  void Feed(std::span<const float> samples);
  bool refuse = false;  // Open fails
  int opens = 0;        // successful opens
  int closes = 0;       // closes of an open device
  std::size_t Pending() const { return pending_.size(); }

 private:
  bool open_ = false;
  int rate_ = 0;
  std::vector<float> pending_;
};

}  // namespace engine
