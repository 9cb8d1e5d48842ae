// One running tween or delayed call: its timing, ease, id, target and callbacks. Owned by the
// TweenManager, which advances it once per frame; everyone else holds a TweenHandle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

namespace tween {

class Tween {
 public:
  // Writes the value at an eased progress (0 at the start, exactly 1 at the end).
  using Writer = std::function<void(float)>;
  // Reads the start value when the tween begins (after its delay) and returns the writer.
  using Begin = std::function<Writer()>;

  // A tween whose end lands within this many seconds of its duration ends on that frame, so
  // float sums of frame steps do not cost an extra frame.
  static constexpr double kEndTolerance = 1e-5;

  Tween(float duration, Writer write, Begin begin, std::int64_t createdFrame);

  // Live: neither finished nor killed, and its target (if it has one) still exists. A tween that is not live never calls anything again.
  bool IsActive() const { return alive_ && (!hasTarget || target); }
  bool IsPlaying() const { return IsActive() && !paused; }

  // One frame of `seconds` (already scaled or real, as this tween wants).
  void Advance(double seconds);
  // Ends it now; with `complete`, first writes the end value and runs the completion callback.
  void Kill(bool complete);

  // Settings, read by the manager and written through TweenHandle.
  EaseFn ease = ease::OutQuad;
  std::string id;
  float delay = 0;
  bool realtime = false;
  bool paused = false;
  bool hasTarget = false;
  engine::Ref<engine::Object> target;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  const std::int64_t createdFrame;

 private:
  void Start();
  void Write(float progress);
  void Finish();
  void Fail(const char* what);

  float duration_;
  double elapsed_ = 0;
  Writer write_;
  Begin begin_;
  bool started_ = false;
  bool alive_ = true;
};

}  // namespace tween
