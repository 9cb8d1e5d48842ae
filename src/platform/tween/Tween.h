// One running tween or delayed call, less what every frame touches (that is its HotTween, in
// the manager's array): id, target, callbacks, delay and the writer closures. Owned by the
// TweenManager, which advances it once per frame; everyone else holds a TweenHandle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/core/Ref.h"
#include "platform/engine/scene/Clock.h"
#include "platform/tween/Ease.h"
#include "platform/tween/FloatCall.h"
#include "platform/tween/HotTween.h"

namespace tween {

class TweenManager;

class Tween {
 public:
  // Writes the value at an eased progress (0 at the start, exactly 1 at the end).
  using Writer = std::function<void(float)>;
  // Reads the start value when the tween begins (after its delay) and returns the writer.
  using Begin = std::function<Writer()>;

  // `slot` is where `manager` keeps this tween's HotTween; `manager` outlives the tween.
  Tween(TweenManager& manager, std::size_t slot, float duration, Writer write, Begin begin, std::int64_t createdFrame);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // The write call through the writer kept here (empty without one). Stays valid as long as
  // this tween, which never moves.
  FloatCall WriterCall() { return FloatCall::Of(write_); }

  // Live: neither finished nor killed, and its target (if it has one) still exists. A tween
  // that is not live never calls anything again.
  bool IsActive() const { return IsActive(Hot()); }
  bool IsPlaying() const { return IsActive() && !Hot().Has(HotTween::kPaused); }

  // One frame the manager's quick pass left to it: delay, start, callbacks, target and end.
  // `seconds` is the frame's scaled or real delta, whichever the tween runs on.
  void Advance(HotTween& hot, const engine::Clock& clock, double seconds);
  // Ends it now; with `complete`, first writes the end value and runs the completion callback.
  void Kill(bool complete);
  // Ends it with an error in the log; call from a catch block.
  void FailOnCurrentException(HotTween& hot);

  // Settings, written through TweenHandle. Timing changes take effect from the next frame.
  void SetTarget(engine::Object& target);
  void SetOnUpdate(std::function<void()> fn);
  void SetEase(EaseFn ease) { Hot().ease = ease ? ease : ease::OutQuad; }
  void SetRealtime(bool realtime) { Hot().Set(HotTween::kRealtime, realtime); }
  void SetPaused(bool paused);

  float delay = 0;
  std::function<void()> onComplete;
  std::string id;

 private:
  friend class TweenManager;  // moves slot_ when it compacts its array

  HotTween& Hot();
  const HotTween& Hot() const;
  bool IsActive(const HotTween& hot) const { return hot.Has(HotTween::kAlive) && (!hasTarget_ || target_); }
  void Start(HotTween& hot);
  void Write(HotTween& hot, float progress) { hot.Write(progress >= 1 ? 1.f : hot.ease(progress)); }
  void Finish(HotTween& hot);
  void End(HotTween& hot);
  // Sets the quick-pass flag: live, started, playing, a write to make, no update callback or
  // target to check.
  void Refresh(HotTween& hot) const;

  TweenManager& manager_;
  std::size_t slot_;
  float duration_;
  bool hasTarget_ = false;
  std::int64_t createdFrame_;
  Writer write_;
  Begin begin_;
  std::function<void()> onUpdate_;
  engine::Ref<engine::Object> target_;
};

}  // namespace tween
