// The desktop's (and a phone's) microphone through SDL's audio capture. No callback: SDL's own
// capture thread queues the samples and the frame takes them with SDL_DequeueAudio, so no
// thread of ours runs and nothing is opened until the first Open. SDL converts whatever the
// device gives to mono float at the asked rate. With SDL_AUDIODRIVER=disk it reads raw samples
// in that format from SDL_DISKAUDIOFILEIN. No device, no permission: Open logs once and fails.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/audio/CaptureDevice.h"

namespace sdl {

class SdlCapture : public engine::CaptureDevice {
 public:
  SdlCapture() = default;
  ~SdlCapture() override;
  SdlCapture(const SdlCapture&) = delete;
  SdlCapture& operator=(const SdlCapture&) = delete;

  bool Open(int rate) override;
  void Close() override;
  bool IsOpen() const override { return device_ != 0; }
  int Rate() const override { return rate_; }
  void Read(std::vector<float>& out) override;

 private:
  std::uint32_t device_ = 0;
  int rate_ = 0;
  bool failedBefore_ = false;
  std::vector<float> scratch_;
};

}  // namespace sdl
