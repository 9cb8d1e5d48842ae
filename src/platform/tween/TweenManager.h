// The world's tween service: starts tweens and delayed calls, advances every running one once
// per frame (after component updates and routines), and finds them by id. Get it with
// world.Service<tween::TweenManager>(); it lives as long as its world.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/scene/World.h"
#include "platform/tween/FloatCall.h"
#include "platform/tween/HotTween.h"
#include "platform/tween/Lerp.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace tween {

// Timing, for every tween:
// - A tween first moves on the frame after the one it was started in, by that frame's delta:
//   game time (scaled, still at time scale 0) unless SetUpdate(true) asks for real time.
// - It writes its end value exactly, and completes, on the frame its elapsed time reaches
//   its duration; a duration of 0 ends on its first frame.
// - Running tweens advance in the order they were started; several tweens writing one value
//   all write, each frame, the last started writing last. Tweens started from a callback
//   during the pass first move on the next frame.
// - The default ease is OutQuad.
// - Callbacks may start, pause and kill tweens (their own included). An exception thrown by a
//   setter or callback ends that tween with an error in the log; the others go on.
// Ownership: the manager owns every tween; callers hold TweenHandles, which never dangle.
// Whatever a setter or callback captures must outlive the tween, or be its target.
class TweenManager {
 public:
  explicit TweenManager(engine::World& world);
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  engine::World& GetWorld() const { return world_; }

  // A float from `from` to `to`; `setter` (any callable taking a float) hears each value. A
  // small lambda (capturing up to two pointers) is kept in the tween's frame record itself.
  template <class F>
  requires std::is_invocable_v<F&, float> TweenHandle Float(float from, float to, float duration, F&& setter);
  // Any lerpable value (float, Vec2, Vec3, Vec4, Color, Quat) between fixed ends.
  template <class T>
  TweenHandle Value(T from, T to, float duration, std::function<void(T)> setter);
  // From whatever `getter` reads when the tween starts (after its delay) to `to`. The one
  // line behind every property helper: To<float>([&]{ return g.alpha; }, [&](float a){ ... }).
  template <class T>
  TweenHandle To(std::function<T()> getter, std::function<void(T)> setter, T to, float duration);
  // The lowest form: `begin` reads start values and returns the writer of eased progress.
  TweenHandle Custom(float duration, Tween::Begin begin);
  // Runs `fn` once after `seconds` of game time (or real time with SetUpdate(true)).
  TweenHandle DelayedCall(float seconds, std::function<void()> fn);

  // By id, over every active tween, in start order; each returns how many it touched.
  int Kill(std::string_view id, bool complete = false);
  int Pause(std::string_view id);
  int Play(std::string_view id);
  // Any active tween with this id (only playing ones, if asked).
  bool IsTweening(std::string_view id, bool playingOnly = false) const;
  int KillAll(bool complete = false);
  std::size_t ActiveCount() const;

  // One frame of every tween: the frame hook calls it; public for tools and benches. Called
  // from a tween's own callback (a callback stepping the world) it does nothing: the pass
  // already running is the frame's.
  void Advance();
  // Whether the next frame would move anything: the world's idle check asks it.
  bool NeedsFrames() const;

 private:
  friend class Tween;  // reaches its HotTween and reports its end

  // Starts a tween: `call` writes the value unless `write` is given, which then does.
  TweenHandle Add(float duration, float from, float to, FloatCall call, Tween::Writer write, Tween::Begin begin);
  HotTween& HotAt(std::size_t slot) { return slot < hot_.size() ? hot_[slot] : pending_[slot - hot_.size()]; }
  const HotTween& HotAt(std::size_t slot) const {
    return slot < hot_.size() ? hot_[slot] : pending_[slot - hot_.size()];
  }
  void NoteEnded() { ended_ = true; }
  // Between passes: moves started tweens into the array and drops ended ones.
  void Settle();
  template <class Pick, class F>
  int ForEachActive(Pick&& pick, F&& f);
  template <class F>
  int ForEachWithId(std::string_view id, F&& f);

  engine::World& world_;
  // Slot i of every tween: hot_[i] while i < hot_.size(), else pending_[i - hot_.size()], and
  // owners_[i]. hot_ changes size only in Settle, outside every callback, so a running call
  // never moves; tweens started meanwhile wait in pending_, whose elements stay put too.
  std::vector<HotTween> hot_;
  std::deque<HotTween> pending_;
  std::vector<std::shared_ptr<Tween>> owners_;
  bool ended_ = false;
  bool advancing_ = false;
  engine::Connection wake_;
  engine::Connection hook_;  // last, so it is disconnected first
};

template <class F>
requires std::is_invocable_v<F&, float> TweenHandle TweenManager::Float(float from, float to, float duration,
                                                                        F&& setter) {
  using Fn = std::decay_t<F>;
  if constexpr (std::is_constructible_v<bool, const Fn&>) {  // std::function, function pointers
    if (!static_cast<bool>(setter)) return Add(duration, from, to, {}, nullptr, nullptr);
  }
  if constexpr (FloatCall::kFits<Fn>)
    return Add(duration, from, to, FloatCall(Fn(std::forward<F>(setter))), nullptr, nullptr);
  else
    return Add(duration, from, to, {}, Tween::Writer(std::forward<F>(setter)), nullptr);
}

template <class T>
TweenHandle TweenManager::Value(T from, T to, float duration, std::function<void(T)> setter) {
  return Add(
      duration, 0, 1, {}, [from, to, set = std::move(setter)](float k) { set(tween::Lerp(from, to, k)); }, nullptr);
}

template <class T>
TweenHandle TweenManager::To(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
  return Custom(duration, [get = std::move(getter), set = std::move(setter), to]() -> Tween::Writer {
    const T from = get();
    return [from, to, set](float k) { set(tween::Lerp(from, to, k)); };
  });
}

// The manager of the world that owns `target` (an object or a component).
template <class Owner>
TweenManager& ManagerOf(Owner& target) {
  return target.GetWorld().template Service<TweenManager>();
}

// A tween of a property of `owner` (a component or an object), which is also its target, so
// the callbacks may hold `owner` by reference. The one line behind each widget helper:
//   return PropertyOf<float>(group, [&group] { return group.alpha; },
//                            [&group](float a) { group.alpha = a; }, to, duration);
template <class T, class Owner>
TweenHandle PropertyOf(Owner& owner, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
  return ManagerOf(owner).template To<T>(std::move(get), std::move(set), to, duration).SetTarget(owner);
}

}  // namespace tween
