// The tween array: advanced in start order each frame by an Update-phase frame hook, the
// plain running tweens in one quick loop over their HotTweens, the rest by their Tween; swept
// of ended tweens around each pass. Callbacks may start and kill tweens while the pass runs.
#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace tween {

TweenManager::TweenManager(engine::World& world)
    : world_(world),
      // A tween alive, running or waiting out its delay, moves with every frame.
      wake_(world.AddWakeSource([this](double& at) {
        if (NeedsFrames()) at = world_.GetClock().realtime;
      })),
      hook_(world.AddFrameHook(engine::FramePhase::Update, [this] { Advance(); })) {}

bool TweenManager::NeedsFrames() const {
  if (!pending_.empty()) return true;
  // A started game-time tween short of its end does nothing at time scale 0 but write the value
  // it wrote; a paused one does nothing at all.
  const bool gameStill = world_.GetClock().timeScale == 0;
  return std::any_of(hot_.begin(), hot_.end(), [gameStill](const HotTween& h) {
    if (!h.Has(HotTween::kAlive) || h.Has(HotTween::kPaused)) return false;
    return !(gameStill && !h.Has(HotTween::kRealtime) && h.Has(HotTween::kStarted) && h.elapsed < h.endAt);
  });
}

TweenHandle TweenManager::Add(float duration, float from, float to, FloatCall call, Tween::Writer write,
                              Tween::Begin begin) {
  duration = duration > 0 ? duration : 0;
  const std::size_t slot = owners_.size();
  auto tween =
      std::make_shared<Tween>(*this, slot, duration, std::move(write), std::move(begin), world_.GetClock().frameCount);
  HotTween& hot = pending_.emplace_back(duration, from, to);
  hot.call = call ? call : tween->WriterCall();
  owners_.push_back(tween);
  return TweenHandle(tween);
}

TweenHandle TweenManager::Custom(float duration, Tween::Begin begin) {
  return Add(duration, 0, 1, {}, nullptr, std::move(begin));
}

TweenHandle TweenManager::DelayedCall(float seconds, std::function<void()> fn) {
  return Add(seconds, 0, 1, {}, nullptr, nullptr).OnComplete(std::move(fn));
}

void TweenManager::Settle() {
  hot_.insert(hot_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  if (!ended_) return;
  ended_ = false;
  // Ended tweens are freed only once the array is whole again: their closures' destructors
  // may start tweens.
  std::vector<std::shared_ptr<Tween>> ended;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < hot_.size(); ++i) {
    if (!hot_[i].Has(HotTween::kAlive)) {
      ended.push_back(std::move(owners_[i]));
      continue;
    }
    if (kept != i) {
      hot_[kept] = hot_[i];
      owners_[kept] = std::move(owners_[i]);
      owners_[kept]->slot_ = kept;
    }
    ++kept;
  }
  hot_.erase(hot_.begin() + static_cast<std::ptrdiff_t>(kept), hot_.end());
  owners_.resize(kept);
}

void TweenManager::Advance() {
  if (advancing_) return;  // a callback stepping the world: this pass is the frame's
  Settle();
  advancing_ = true;
  const engine::Clock& clock = world_.GetClock();
  const double gameSeconds = clock.deltaTime, realSeconds = clock.unscaledDeltaTime;
  // Nothing moves hot_ during the pass: tweens started by callbacks wait in pending_.
  HotTween* const hot = hot_.data();
  for (std::size_t i = 0, n = hot_.size(); i < n; ++i) {
    HotTween& h = hot[i];
    const double seconds = h.Has(HotTween::kRealtime) ? realSeconds : gameSeconds;
    if (h.Has(HotTween::kFast) && h.elapsed + seconds < h.endAt) {
      h.elapsed += seconds;
      try {
        h.call(tween::Lerp(h.from, h.to, Evaluate(h.ease, static_cast<float>(h.elapsed) * h.perSecond)));
      } catch (...) {
        owners_[i]->FailOnCurrentException(h);
      }
    } else if (h.Has(HotTween::kAlive)) {
      owners_[i]->Advance(h, clock, seconds);
    }
  }
  advancing_ = false;
  Settle();
}

template <class Pick, class F>
int TweenManager::ForEachActive(Pick&& pick, F&& f) {
  int count = 0;
  // By slot, holding each: a completion callback may start tweens, which are left alone.
  for (std::size_t i = 0, n = owners_.size(); i < n; ++i) {
    const std::shared_ptr<Tween> t = owners_[i];
    if (t->IsActive() && pick(*t)) {
      f(*t);
      ++count;
    }
  }
  return count;
}

template <class F>
int TweenManager::ForEachWithId(std::string_view id, F&& f) {
  return ForEachActive([id](const Tween& t) { return t.id == id; }, std::forward<F>(f));
}

int TweenManager::Kill(std::string_view id, bool complete) {
  return ForEachWithId(id, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::Pause(std::string_view id) {
  return ForEachWithId(id, [](Tween& t) { t.SetPaused(true); });
}

int TweenManager::Play(std::string_view id) {
  return ForEachWithId(id, [](Tween& t) { t.SetPaused(false); });
}

bool TweenManager::IsTweening(std::string_view id, bool playingOnly) const {
  return std::any_of(owners_.begin(), owners_.end(), [&](const std::shared_ptr<Tween>& t) {
    return t->id == id && (playingOnly ? t->IsPlaying() : t->IsActive());
  });
}

int TweenManager::KillAll(bool complete) {
  return ForEachActive([](const Tween&) { return true; }, [complete](Tween& t) { t.Kill(complete); });
}

std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(owners_.begin(), owners_.end(), [](const std::shared_ptr<Tween>& t) { return t->IsActive(); }));
}

}  // namespace tween
