// A tween's step: delay, start value, eased write, update and completion callbacks. Every
// callback may kill or start tweens; an exception from one ends this tween with a log line.
#include "platform/tween/Tween.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace tween {

Tween::Tween(float duration, Writer write, Begin begin, std::int64_t frame)
    : duration_(duration > 0 ? duration : 0),
      perSecond_(duration_ > 0 ? 1 / duration_ : 0),
      endAt_(duration_ - kEndTolerance),
      write_(std::move(write)),
      createdFrame_(frame),
      begin_(std::move(begin)) {}

Tween::Tween(float duration, float from, float to, FloatSetter set, std::int64_t frame)
    : duration_(duration > 0 ? duration : 0),
      perSecond_(duration_ > 0 ? 1 / duration_ : 0),
      endAt_(duration_ - kEndTolerance),
      from_(from),
      to_(to),
      setFloat_(std::move(set)),
      createdFrame_(frame) {}

void Tween::SetTarget(engine::Object& target) {
  target_ = engine::Ref<engine::Object>(&target);
  hasTarget_ = true;
  Refresh();
}

void Tween::SetOnUpdate(std::function<void()> fn) {
  onUpdate_ = std::move(fn);
  Refresh();
}

void Tween::End() {
  alive_ = false;
  fast_ = false;
}

void Tween::Start() {
  started_ = true;
  if (begin_) write_ = begin_();
  Refresh();
}

void Tween::Write(float progress) {
  const float k = progress >= 1 ? 1.f : ease(progress);
  if (setFloat_)
    setFloat_(tween::Lerp(from_, to_, k));
  else if (write_)
    write_(k);
}

void Tween::Finish() {
  End();
  if (onComplete) onComplete();
}

void Tween::FailOnCurrentException() {
  End();
  std::string what = "unknown";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  engine::Log::Error("tween \"" + id + "\" stopped by an exception: " + what);
}

void Tween::AdvanceFull(double seconds) {
  try {
    if (!started_) {
      if (delay > 0) {
        delay -= static_cast<float>(seconds);
        if (delay > 0) return;
        seconds = -delay;
        delay = 0;
      }
      Start();
    }
    elapsed_ += seconds;
    const bool done = elapsed_ >= endAt_;
    Write(done ? 1.f : static_cast<float>(elapsed_) * perSecond_);
    if (!IsActive()) return;
    if (onUpdate_) onUpdate_();
    if (done && IsActive()) Finish();
  } catch (...) {
    FailOnCurrentException();
  }
}

void Tween::Kill(bool complete) {
  if (!complete || !IsActive()) {
    End();
    return;
  }
  try {
    if (!started_) Start();
    End();  // first, so that a callback killing it again does nothing
    elapsed_ = duration_;
    Write(1);
    if (onComplete) onComplete();
  } catch (...) {
    FailOnCurrentException();
  }
}

}  // namespace tween
