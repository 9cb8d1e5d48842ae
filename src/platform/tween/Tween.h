// One running tween or delayed call: its timing, ease, id, target and callbacks. Owned by the
// TweenManager, which advances it once per frame; everyone else holds a TweenHandle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Lerp.h"

namespace tween {

class Tween {
 public:
  // Writes the value at an eased progress (0 at the start, exactly 1 at the end).
  using Writer = std::function<void(float)>;
  // Reads the start value when the tween begins (after its delay) and returns the writer.
  using Begin = std::function<Writer()>;
  using FloatSetter = std::function<void(float)>;

  // A tween whose end lands within this many seconds of its duration ends on that frame, so
  // float sums of frame steps do not cost an extra frame.
  static constexpr double kEndTolerance = 1e-5;

  Tween(float duration, Writer write, Begin begin, std::int64_t createdFrame);
  // The common float tween, kept in the record itself (no writer closure to chase).
  Tween(float duration, float from, float to, FloatSetter set, std::int64_t createdFrame);

  // Live: neither finished nor killed, and its target (if it has one) still exists. A tween
  // that is not live never calls anything again.
  bool IsActive() const { return alive_ && (!hasTarget_ || target_); }
  bool IsPlaying() const { return IsActive() && !paused; }

  // One frame of the clock: moves by its scaled or real delta, from the frame after the one
  // the tween was made in. A plain float tween in mid-course takes the short way. Returns
  // whether it is still active.
  bool Advance(const engine::Clock& clock) {
    const double seconds = realtime ? clock.unscaledDeltaTime : clock.deltaTime;
    if (fast_ && !paused && elapsed_ + seconds < endAt_) {
      elapsed_ += seconds;
      try {
        setFloat_(tween::Lerp(from_, to_, Evaluate(ease, static_cast<float>(elapsed_) * perSecond_)));
      } catch (...) {
        FailOnCurrentException();
        return false;
      }
      return true;
    }
    if (IsPlaying() && createdFrame_ < clock.frameCount) AdvanceFull(seconds);
    return IsActive();
  }
  // Ends it now; with `complete`, first writes the end value and runs the completion callback.
  void Kill(bool complete);

  void SetTarget(engine::Object& target);
  void SetOnUpdate(std::function<void()> fn);

  // Settings, read by the manager and written through TweenHandle.
  EaseFn ease = ease::OutQuad;
  float delay = 0;
  bool realtime = false;
  bool paused = false;

 private:
  void AdvanceFull(double seconds);
  void Start();
  void Write(float progress);
  void Finish();
  // Ends it with an error in the log; call from a catch block.
  void FailOnCurrentException();
  void End();
  // Whether the short way applies: started, a plain float, no update callback, no target.
  void Refresh() { fast_ = alive_ && started_ && setFloat_ && !onUpdate_ && !hasTarget_; }

  // What a frame touches comes first, to share cache lines.
  bool fast_ = false;
  bool started_ = false;
  bool alive_ = true;
  bool hasTarget_ = false;
  float duration_;
  float perSecond_;  // progress per second, 1 / duration
  double endAt_;     // elapsed time at which it ends
  double elapsed_ = 0;
  float from_ = 0, to_ = 0;
  FloatSetter setFloat_;
  Writer write_;
  std::int64_t createdFrame_;
  std::function<void()> onUpdate_;
  engine::Ref<engine::Object> target_;
  Begin begin_;

 public:
  std::function<void()> onComplete;
  std::string id;
};

}  // namespace tween
