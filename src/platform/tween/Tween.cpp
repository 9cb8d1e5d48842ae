// A tween's slow step: delay, start value, eased write, update and completion callbacks. Every
// callback may kill or start tweens; an exception from one ends this tween with a log line.
#include "platform/tween/Tween.h"

#include <exception>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/tween/TweenManager.h"

namespace tween {

// Steps one tween through its delay, start, writes and end, with the per-frame state held in the
// manager's slot and the rest here. Advance counts down the delay, lets Start build the writer,
// then writes eased progress and finishes once the end time is reached. Kill takes a shorter path
// to the same end. Setters that change what a frame must do call Refresh, which keeps the fast
// flag in step.
Tween::Tween(TweenManager& manager, std::size_t slot, float duration, Writer write, Begin begin, std::int64_t frame)
    : manager_(manager),
      slot_(slot),
      duration_(duration),
      createdFrame_(frame),
      write_(std::move(write)),
      begin_(std::move(begin)) {}

HotTween& Tween::Hot() { return manager_.HotAt(slot_); }
const HotTween& Tween::Hot() const { return manager_.HotAt(slot_); }

void Tween::Refresh(HotTween& hot) const {
  hot.Set(HotTween::kFast, hot.Has(HotTween::kAlive) && hot.Has(HotTween::kStarted) && !hot.Has(HotTween::kPaused) &&
                               hot.call && !onUpdate_ && !hasTarget_);
}

void Tween::SetTarget(engine::Object& target) {
  target_ = engine::Ref<engine::Object>(&target);
  hasTarget_ = true;
  Refresh(Hot());
}

void Tween::SetOnUpdate(std::function<void()> fn) {
  onUpdate_ = std::move(fn);
  Refresh(Hot());
}

void Tween::SetPaused(bool paused) {
  HotTween& hot = Hot();
  hot.Set(HotTween::kPaused, paused);
  Refresh(hot);
}

void Tween::End(HotTween& hot) {
  hot.Set(HotTween::kAlive, false);
  hot.Set(HotTween::kFast, false);
  manager_.NoteEnded();
}

void Tween::Start(HotTween& hot) {
  hot.Set(HotTween::kStarted, true);
  // A begin function runs only now, so the writer it builds sees values as they stand after the
  // delay.
  if (begin_) {
    write_ = begin_();
    hot.call = WriterCall();
  }
  Refresh(hot);
}

void Tween::Finish(HotTween& hot) {
  End(hot);
  if (onComplete) onComplete();
}

void Tween::FailOnCurrentException(HotTween& hot) {
  End(hot);
  std::string what = "unknown";
  try {
    // Rethrows to learn the type, so this must be called from inside a catch block.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  engine::Log::Error("tween \"" + id + "\" stopped by an exception: " + what);
}

void Tween::Advance(HotTween& hot, const engine::Clock& clock, double seconds) {
  if (!IsActive(hot)) {
    if (hot.Has(HotTween::kAlive)) End(hot);  // its target is gone
    return;
  }
  // A tween made during this frame first moves on a later one.
  if (hot.Has(HotTween::kPaused) || createdFrame_ >= clock.frameCount) return;
  try {
    if (!hot.Has(HotTween::kStarted)) {
      if (delay > 0) {
        delay -= static_cast<float>(seconds);
        if (delay > 0) return;
        // Time left over from the delay counts as play: 0.05 left and a step of 0.08 start the
        // tween 0.03 in.
        seconds = -delay;
        delay = 0;
      }
      Start(hot);
    }
    hot.elapsed += seconds;
    const bool done = hot.elapsed >= hot.endAt;
    Write(hot, done ? 1.f : static_cast<float>(hot.elapsed) * hot.perSecond);
    // The write may have killed this tween or its target.
    if (!IsActive(hot)) return;
    if (onUpdate_) onUpdate_();
    if (done && IsActive(hot)) Finish(hot);
  } catch (...) {
    FailOnCurrentException(hot);
  }
}

void Tween::Kill(bool complete) {
  HotTween& hot = Hot();
  if (!complete || !IsActive(hot)) {
    if (hot.Has(HotTween::kAlive)) End(hot);
    return;
  }
  try {
    // Completing during the delay still needs the writer built first.
    if (!hot.Has(HotTween::kStarted)) Start(hot);
    End(hot);  // first, so that a callback killing it again does nothing
    hot.elapsed = duration_;
    Write(hot, 1);
    if (onComplete) onComplete();
  } catch (...) {
    FailOnCurrentException(hot);
  }
}

}  // namespace tween
