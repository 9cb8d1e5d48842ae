// The tween list: advanced in start order each frame by an Update-phase frame hook, swept of
// ended tweens after each pass. Callbacks may start and kill tweens while the pass runs.
#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace tween {

TweenManager::TweenManager(engine::World& world)
    : world_(world), hook_(world.AddFrameHook(engine::FramePhase::Update, [this] { Advance(); })) {}

TweenManager::~TweenManager() { world_.RemoveFrameHook(hook_); }

TweenHandle TweenManager::Add(float duration, Tween::Writer write, Tween::Begin begin) {
  return Keep(std::make_shared<Tween>(duration, std::move(write), std::move(begin), world_.GetClock().frameCount));
}

TweenHandle TweenManager::Keep(std::shared_ptr<Tween> tween) {
  tweens_.push_back(std::move(tween));
  return TweenHandle(tweens_.back());
}

TweenHandle TweenManager::Float(float from, float to, float duration, std::function<void(float)> setter) {
  return Keep(std::make_shared<Tween>(duration, from, to, std::move(setter), world_.GetClock().frameCount));
}

TweenHandle TweenManager::Custom(float duration, Tween::Begin begin) {
  return Add(duration, nullptr, std::move(begin));
}

TweenHandle TweenManager::DelayedCall(float seconds, std::function<void()> fn) {
  return Add(seconds, nullptr, nullptr).OnComplete(std::move(fn));
}

void TweenManager::Advance() {
  const engine::Clock& clock = world_.GetClock();
  // Indices, not iterators: callbacks may append. Nothing is erased until the pass ends.
  bool ended = false;
  for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
    if (!tweens_[i]->Advance(clock)) ended = true;
  }
  if (ended) std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); });
}

template <class Pick, class F>
int TweenManager::ForEachActive(Pick&& pick, F&& f) {
  int count = 0;
  // By index, holding each: a completion callback may start tweens, which are left alone.
  for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
    const std::shared_ptr<Tween> t = tweens_[i];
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
  return ForEachWithId(id, [](Tween& t) { t.paused = true; });
}

int TweenManager::Play(std::string_view id) {
  return ForEachWithId(id, [](Tween& t) { t.paused = false; });
}

bool TweenManager::IsTweening(std::string_view id, bool playingOnly) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
    return t->id == id && (playingOnly ? t->IsPlaying() : t->IsActive());
  });
}

int TweenManager::KillAll(bool complete) {
  return ForEachActive([](const Tween&) { return true; }, [complete](Tween& t) { t.Kill(complete); });
}

std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) { return t->IsActive(); }));
}

}  // namespace tween
