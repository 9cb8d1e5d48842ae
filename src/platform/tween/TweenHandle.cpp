// Handle calls: each locks the tween and does nothing when it has ended.
#include "platform/tween/TweenHandle.h"

#include "platform/tween/Tween.h"

namespace tween {

namespace {
// Runs f on the tween behind a handle while that tween is active.
template <class F>
void IfActive(const std::shared_ptr<Tween>& t, F&& f) {
  // The caller's temporary from Lock() lives until the whole call returns, so f works on a tween
  // that cannot be freed under it. An expired handle locks to null, and an ended tween not yet
  // swept by its manager fails IsActive; both skip f.
  if (t && t->IsActive()) f(*t);
}
}  // namespace

TweenHandle TweenHandle::SetEase(EaseFn ease) {
  // A null function becomes OutQuad in Tween::SetEase.
  IfActive(Lock(), [&](Tween& t) { t.SetEase(ease); });
  return *this;
}
TweenHandle TweenHandle::SetEase(Ease ease) { return SetEase(EaseFunction(ease)); }
TweenHandle TweenHandle::SetId(std::string id) {
  IfActive(Lock(), [&](Tween& t) { t.id = std::move(id); });
  return *this;
}
TweenHandle TweenHandle::SetUpdate(bool realtime) {
  IfActive(Lock(), [&](Tween& t) { t.SetRealtime(realtime); });
  return *this;
}
TweenHandle TweenHandle::SetDelay(float seconds) {
  IfActive(Lock(), [&](Tween& t) { t.delay = seconds; });
  return *this;
}
TweenHandle TweenHandle::SetTarget(engine::Object& target) {
  IfActive(Lock(), [&](Tween& t) { t.SetTarget(target); });
  return *this;
}
TweenHandle TweenHandle::OnComplete(std::function<void()> fn) {
  IfActive(Lock(), [&](Tween& t) { t.onComplete = std::move(fn); });
  return *this;
}
TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) {
  IfActive(Lock(), [&](Tween& t) { t.SetOnUpdate(std::move(fn)); });
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  // Goes round IfActive, so Tween::Kill gets the call even for an ended tween that is still held.
  // The local t keeps the tween alive while its completion callback runs, even if the manager
  // drops its own reference meanwhile.
  if (auto t = Lock()) t->Kill(complete);
}
void TweenHandle::Pause() const {
  IfActive(Lock(), [](Tween& t) { t.SetPaused(true); });
}
void TweenHandle::Play() const {
  IfActive(Lock(), [](Tween& t) { t.SetPaused(false); });
}
bool TweenHandle::IsPlaying() const {
  auto t = Lock();
  return t && t->IsPlaying();
}
bool TweenHandle::IsActive() const {
  auto t = Lock();
  return t && t->IsActive();
}

}  // namespace tween
