// A tween's step: delay, start value, eased write, update and completion callbacks. Every
// callback may kill or start tweens; an exception from one ends this tween with a log line.
#include "platform/tween/Tween.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace tween {

Tween::Tween(float duration, Writer write, Begin begin, std::int64_t frame)
    : createdFrame(frame), duration_(duration > 0 ? duration : 0), write_(std::move(write)), begin_(std::move(begin)) {}

void Tween::Start() {
  started_ = true;
  if (begin_) write_ = begin_();
}

void Tween::Write(float progress) {
  if (write_) write_(progress >= 1 ? 1.f : ease(progress));
}

void Tween::Finish() {
  alive_ = false;
  if (onComplete) onComplete();
}

void Tween::Fail(const char* what) {
  alive_ = false;
  engine::Log::Error(std::string("tween \"") + id + "\" stopped by an exception: " + what);
}

void Tween::Advance(double seconds) {
  if (!IsPlaying()) return;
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
    const bool done = elapsed_ >= duration_ - kEndTolerance;
    Write(done ? 1.f : static_cast<float>(elapsed_ / duration_));
    if (!IsActive()) return;
    if (onUpdate) onUpdate();
    if (done && IsActive()) Finish();
  } catch (const std::exception& e) {
    Fail(e.what());
  } catch (...) {
    Fail("unknown");
  }
}

void Tween::Kill(bool complete) {
  if (!complete || !IsActive()) {
    alive_ = false;
    return;
  }
  try {
    if (!started_) Start();
    alive_ = false;  // first, so that a callback killing it again does nothing
    elapsed_ = duration_;
    Write(1);
    if (onComplete) onComplete();
  } catch (const std::exception& e) {
    Fail(e.what());
  } catch (...) {
    Fail("unknown");
  }
}

}  // namespace tween
