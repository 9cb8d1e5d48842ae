// The lid's four subscriptions, its tweens and the click at either end.
#include "app/lighter/CoverLighter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "app/core/UxSound.h"
#include "app/lighter/SceneRefs.h"
#include "app/progress/UxPreferences.h"
#include "platform/device/Devices.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace app {

using engine::Vec3;

namespace {
// Past this the lid is taken as open: a release settles it open, a jerk closes it.
constexpr float kOpenThreshold = 0.65f;
constexpr Vec3 kAxisZ{0, 0, 1};
}  // namespace

void CoverLighter::OnStart() {
  isFlowAcelCover = false;
  LogMissingRefs(*this, {{"drager", drager.Get() != nullptr},
                         {"coverTrans", coverTrans.Get() != nullptr},
                         {"hookTrans", hookTrans.Get() != nullptr}});
  if (UxDrager* d = drager.Get()) {
    d->isUp.Skip(1).Where([](bool up) { return up; }).Subscribe([this](bool) { Settle(); }).AddTo(*this);
    d->currentDragPos.Skip(1).Subscribe([this](const Vec3& v) { DragStep(v); }).AddTo(*this);
  }
  openCover.Skip(1).Subscribe([this](float v) { Apply(v); }).AddTo(*this);
  acceleration.Subscribe([this](const Vec3& a) { JerkCheck(a); }).AddTo(*this);
}

void CoverLighter::OnUpdate() { acceleration.SetValue(engine::Input::Of(GetWorld()).Acceleration()); }

void CoverLighter::TweenCover(float to, float duration, std::function<void()> onComplete) {
  // The newest throw takes over: two tweens writing the one value would shake the lid between
  // their paths and click at a stop it never rests on. A jerk's throw cut short frees the next.
  if (coverTween_.IsActive()) {
    coverTween_.Kill();
    if (jerkTween_) isFlowAcelCover = false;
  }
  jerkTween_ = false;
  tween::TweenHandle h = GetWorld()
                             .Service<tween::TweenManager>()
                             .Float(openCover.Value(), to, duration, [this](float v) { openCover.SetValue(v); })
                             .SetTarget(*this);
  if (onComplete) h.OnComplete(std::move(onComplete));
  coverTween_ = h;
}

void CoverLighter::Settle() {
  // A flick's own tween carries the lid to its end.
  if (isFlowCover) return;
  TweenCover(openCover.Value() > kOpenThreshold ? 1.f : 0.f, 2 * timeAnimationCover);
}

void CoverLighter::DragStep(Vec3 v) {
  UxDrager* d = drager.Get();
  if (!d) return;
  isFlowCover = false;
  const Vec3 last = d->lastDragPos.Value();
  const float dx = v.x - last.x;
  const float dy = v.y - last.y;
  // Right or down closes; a tie is judged by the vertical part.
  const bool horizontal = std::abs(dx) > std::abs(dy);
  const bool closes = horizontal ? dx > 0 : dy < 0;
  const float length = horizontal ? std::abs(dx) : std::abs(dy);
  isDirectionDown = closes;
  const float step = length / sensitivity;
  openCover.SetValue(std::clamp(openCover.Value() + (closes ? -step : step), 0.f, 1.f));
  if (length >= closeDrag) {
    isFlowCover = true;
    TweenCover(closes ? 0.f : 1.f, timeAnimationCover);
  }
}

void CoverLighter::JerkCheck(Vec3 a) {
  if (glm::length(a) < forceAcel || isFlowAcelCover) return;
  TweenCover(openCover.Value() > kOpenThreshold ? 0.f : 1.f, 3 * timeAnimationCover,
             [this] { isFlowAcelCover = false; });
  isFlowAcelCover = jerkTween_ = true;
}

void CoverLighter::Turn(float v) const {
  const float angle = coverRangeAngle.y;
  if (engine::SceneObject* cover = coverTrans.Get())
    cover->GetTransform().SetLocalRotation(engine::AngleAxisDegrees(angle * v, kAxisZ));
  if (engine::SceneObject* hook = hookTrans.Get())
    hook->GetTransform().SetLocalRotation(engine::AngleAxisDegrees(-(1 - v) * angle, kAxisZ));
}

void CoverLighter::Apply(float v) {
  Turn(v);
  if (v == 0.f) Click("close");
  if (v == 1.f) Click("open");
}

void CoverLighter::Click(std::string_view clip) {
  if (UxPreferences::Of(GetWorld()).vibrationEnabled.Value()) {
    if (auto& vibration = device::Devices::Of(GetWorld()).vibration) vibration->Vibrate(timeVibration);
  }
  if (!UxSound::IsPlaying(clip)) UxSound::Play(clip, false, true, true);
}

void CoverLighter::Describe(engine::Inspector& out) const {
  out.Add("openCover", openCover.Value());
  out.Add("isFlowCover", isFlowCover);
  out.Add("isFlowAcelCover", isFlowAcelCover);
}

}  // namespace app
