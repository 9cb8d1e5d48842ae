// What a frame touches of one tween, kept by the TweenManager in one contiguous array in start
// order: timing, ends, ease, state flags and the write call. Everything else stays in its Tween.
#pragma once

#include <cstdint>

#include "platform/tween/Ease.h"
#include "platform/tween/FloatCall.h"
#include "platform/tween/Lerp.h"

namespace tween {

struct HotTween {
  enum Flag : std::uint8_t {
    kAlive = 1,    // neither finished nor killed
    kStarted = 2,  // past its delay, start value read
    kPaused = 4,
    kRealtime = 8,  // real time rather than game time
    kFast = 16,     // nothing to do each frame but move and write (see Tween::Refresh)
  };

  // A tween whose end lands within this many seconds of its duration ends on that frame, so
  // float sums of frame steps do not cost an extra frame.
  static constexpr double kEndTolerance = 1e-5;

  HotTween(float duration, float fromValue, float toValue)
      : endAt(duration - kEndTolerance), from(fromValue), to(toValue), perSecond(duration > 0 ? 1 / duration : 0) {}

  bool Has(Flag f) const { return (flags & f) != 0; }
  void Set(Flag f, bool on) { flags = static_cast<std::uint8_t>(on ? flags | f : flags & ~f); }

  // Writes the value at eased progress k (0 at the start, exactly 1 at the end). Writers of
  // other types run from 0 to 1, which Lerp passes through unchanged.
  void Write(float k) {
    if (call) call(tween::Lerp(from, to, k));
  }

  double elapsed = 0;
  double endAt;  // elapsed time at which it ends
  float from, to;
  float perSecond;  // progress per second, 1 / duration
  std::uint8_t flags = kAlive;
  EaseFn ease = ease::OutQuad;
  FloatCall call;
};

}  // namespace tween
