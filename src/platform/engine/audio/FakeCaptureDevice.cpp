/*
 * Buffers the samples fed while open until Read appends them to the caller's vector and empties
 * the buffer, so each is delivered once; Close drops what was not read.
 */
#include "platform/engine/audio/FakeCaptureDevice.h"

namespace engine {

bool FakeCaptureDevice::Open(int rate) {
  // Tested before refuse, so an open device keeps succeeding.
  if (open_) return true;
  if (refuse || rate <= 0) return false;
  open_ = true;
  rate_ = rate;
  ++opens;
  return true;
}

void FakeCaptureDevice::Close() {
  if (!open_) return;
  open_ = false;
  pending_.clear();
  ++closes;
}

void FakeCaptureDevice::Read(std::vector<float>& out) {
  if (!open_) return;
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void FakeCaptureDevice::Feed(std::span<const float> samples) {
  if (open_) pending_.insert(pending_.end(), samples.begin(), samples.end());
}

}  // namespace engine
