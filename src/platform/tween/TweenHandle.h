// A small copyable handle to a tween or delayed call, with the fluent settings and control.
// It never keeps the tween alive: once the tween has ended (finished, killed, target
// destroyed, manager gone) every call is a safe no-op and the queries answer false.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/core/Ref.h"
#include "platform/tween/Ease.h"

namespace tween {

class Tween;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  // Settings, each returning the same handle for chaining. Changes to timing (ease, delay,
  // realtime) take effect from the next frame.
  TweenHandle SetEase(EaseFn ease);
  TweenHandle SetEase(Ease ease);
  // Many tweens may share an id; the manager kills, pauses and plays them together.
  TweenHandle SetId(std::string id);
  // True: real time, ignoring the time scale. False (the default): game time.
  TweenHandle SetUpdate(bool realtime);
  // Seconds to wait (on the tween's own clock) before it starts and reads its start value.
  TweenHandle SetDelay(float seconds);
  // The tween stops quietly, calling nothing, once `target` (an object or a component) is
  // destroyed. Transform helpers set their object as the target themselves.
  TweenHandle SetTarget(engine::Object& target);
  // Runs once, after the end value was written (also on Kill(true)); not on a plain kill.
  TweenHandle OnComplete(std::function<void()> fn);
  // Runs after every write, the last one included.
  TweenHandle OnUpdate(std::function<void()> fn);

  // Ends the tween: where it stands, or (complete) at its end value with its completion call.
  void Kill(bool complete = false) const;
  void Pause() const;
  void Play() const;
  bool IsPlaying() const;
  // Neither finished nor killed; a paused tween is active.
  bool IsActive() const;

 private:
  std::shared_ptr<Tween> Lock() const { return tween_.lock(); }
  std::weak_ptr<Tween> tween_;
};

}  // namespace tween
