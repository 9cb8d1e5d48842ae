// The flame's subscriptions, on/off animation, flicker routine and tilt.
#include "app/lighter/Flame.h"

#include <algorithm>
#include <cmath>

#include "app/core/MsgBase.h"
#include "app/core/UxShareData.h"
#include "app/lighter/SceneRefs.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/MessageBroker.h"
#include "platform/rx/Observable.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Shake.h"
#include "platform/tween/TransformTweens.h"

namespace app {

namespace {
// Without a fade-out each shake keeps its strength to the end, so the back-to-back shakes of
// CrtShake read as one steady flicker.
constexpr tween::ShakeSettings kFlicker{.vibrato = 2, .randomness = 90, .snapping = false, .fadeOut = false};
}  // namespace

void Flame::OnStart() {
  LogMissingRefs(*this, {{"flameTrans", flameTrans.Get() != nullptr},
                         {"bonesTrans", bonesTrans.Get() != nullptr},
                         {"ikMainTrans", ikMainTrans.Get() != nullptr},
                         {"ikDopTrans", ikDopTrans.Get() != nullptr}});
  // Hears the current value at once, so a new flame starts squashed.
  isOn.Subscribe([this](bool on) { OnOff(on); }).AddTo(*this);
  // Sampling period and tween length are the same value, so each tilt tween ends about when the
  // next reading starts another.
  acceleration.Sample(GetWorld(), timeAcelFlame).Subscribe([this](const engine::Vec3& a) { Tilt(a); }).AddTo(*this);
  // The message's strength is not judged again here: RoundSpin publishes it only for a step of at
  // least sparkForFlame.
  GetWorld()
      .Service<rx::MessageBroker>()
      .Receive<MsgBase>()
      .Where([](const MsgBase& m) { return m.Id() == UxShareData::MSG_SPARK_FOR_FLAME; })
      .Subscribe([this](const MsgBase&) { isOn.SetValue(true); })
      .AddTo(*this);
}

void Flame::OnUpdate() {
  if (isOn.Value()) acceleration.SetValue(engine::Input::Of(GetWorld()).Acceleration());
}

void Flame::OnOff(bool on) {
  if (on) {
    tween::Scale(GetTransform(), 1.f, timeStartFlame).SetEase(tween::ease::OutBack);
    StartRoutine("CrtShake", CrtShake());
  } else {
    StopRoutine("CrtShake");
    // Only y and z shrink to 0 while x stays 1, so the flame collapses in height; with
    // timeStartFlame at 0.3 this takes 0.15 s.
    tween::Scale(GetTransform(), engine::Vec3(1, 0, 0), 0.5f * timeStartFlame).SetEase(tween::ease::OutCubic);
  }
}

// Each pass starts both shakes and then waits exactly their length, so a new pair begins as the
// old one ends. The references are looked up again in each pass, so an object destroyed while the
// flame burns is skipped from then on.
engine::Routine Flame::CrtShake() {
  while (isOn.Value()) {
    if (engine::SceneObject* body = flameTrans.Get())
      tween::ShakeScale(body->GetTransform(), timeShake, engine::Vec3(0, 0.05f, 0), kFlicker);
    if (engine::SceneObject* target = ikDopTrans.Get())
      tween::ShakePosition(target->GetTransform(), timeShake, 10.f, kFlicker);
    co_await engine::Wait(timeShake);
  }
}

// Upright, a = (0, -1, 0) gives length 0 + 100 = 100 and lean 0. On its side, (1, 0, 0) gives
// length 30 and lean -400. Lying flat, (0, 0, -1) gives 0, raised to the minimum of 10. The lean
// reaches its limit of 500 at 1.25 g sideways.
FlameTiltPose FlameTiltFor(engine::Vec3 a) {
  return {std::clamp(30 * std::min(std::abs(a.x), 1.f) - 100 * a.y, 10.f, 110.f),
          std::clamp(-400 * a.x, -500.f, 500.f)};
}

void Flame::Tilt(engine::Vec3 a) {
  const FlameTiltPose pose = FlameTiltFor(a);
  // Linear easing keeps the speed even within a tween, so successive samples join without a
  // slowdown at each one.
  if (engine::SceneObject* bones = bonesTrans.Get())
    tween::ScaleX(bones->GetTransform(), pose.length, timeAcelFlame).SetEase(tween::ease::Linear);
  if (engine::SceneObject* target = ikMainTrans.Get())
    tween::LocalX(target->GetTransform(), pose.lean, timeAcelFlame).SetEase(tween::ease::Linear);
}

void Flame::Describe(engine::Inspector& out) const {
  out.Add("isOn", isOn.Value());
  out.Add("acceleration", acceleration.Value());
}

}  // namespace app
