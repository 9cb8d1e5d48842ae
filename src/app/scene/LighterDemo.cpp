// The demo loop: a timeline of lid, flame and tilt, applied to the view's handles the way the
// lighter's own components would move them.
#include "app/scene/LighterDemo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/lighter/Flame.h"
#include "app/scene/UiBuild.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/tween/Ease.h"

namespace app {
namespace {

// 0 before `from`, 1 after `to`, eased between.
float Ramp(float t, float from, float to) {
  return tween::ease::InOutSine(std::clamp((t - from) / (to - from), 0.f, 1.f));
}

constexpr float kLightAt = 2.1f, kOutAt = 9.0f;
constexpr float kRollSeconds = 0.3f;  // a strike: the thumb rolls the wheel this long
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

}  // namespace

LighterDemoPose LighterDemo::PoseAt(float seconds) {
  const float t = std::fmod(std::max(seconds, 0.f), kCycleSeconds);
  LighterDemoPose p;
  p.openCover = Ramp(t, 1.0f, 2.0f) - Ramp(t, 9.2f, 10.2f);
  if (t >= kLightAt && t < kOutAt) {
    const float s = tween::ease::OutBack(std::min((t - kLightAt) / 0.3f, 1.f));
    p.flameScale = {s, s, s};
  } else if (t >= kOutAt) {
    const float s = 1 - tween::ease::OutCubic(std::min((t - kOutAt) / 0.15f, 1.f));
    p.flameScale = {1, s, s};
  }
  // Upright, then leaning one way and the other, then on its side (a short flame), upright.
  p.tiltDegrees =
      55 * (Ramp(t, 4.5f, 5.0f) - 2 * Ramp(t, 5.8f, 6.3f)) + 145 * Ramp(t, 7.0f, 7.4f) - 90 * Ramp(t, 8.2f, 8.6f);
  return p;
}

void LighterDemo::OnUpdate() {
  const double now = GetWorld().GetClock().time;
  const float t = std::fmod(static_cast<float>(now), kCycleSeconds);
  const LighterDemoPose pose = PoseAt(t);
  // A strike each whole second while the lid is open; every frame of the roll plays the
  // sparks again, as each drag step of a real roll would.
  if (last_ >= 0 && std::floor(now) != std::floor(last_) && pose.openCover > 0.9f && t < kOutAt)
    sparkUntil_ = static_cast<float>(now) + kRollSeconds;
  if (now < sparkUntil_) {
    if (auto* sparks = view.sparkParticke.Get()) {
      sparks->SetRate(100);
      sparks->Play();
    }
    if (auto* flash = view.sparkFlashParticke.Get()) flash->SetRate(50);
  }
  // Each cycle wears the next skin.
  const int cycle = static_cast<int>(now / kCycleSeconds);
  if (cycle != skinCycle_) {
    skinCycle_ = cycle;
    ApplyLighterSkin(view, cycle % static_cast<int>(LighterSkins().size()));
  }
  last_ = now;
  Apply(pose, static_cast<float>(now));
}

void LighterDemo::Apply(const LighterDemoPose& pose, float seconds) {
  const float range = view.coverRangeAngle.y;
  if (auto* lid = view.coverTrans.Get()) lid->GetTransform().SetLocalEulerAngles({0, 0, range * pose.openCover});
  if (auto* hook = view.hookTrans.Get())
    hook->GetTransform().SetLocalEulerAngles({0, 0, -(1 - pose.openCover) * range});
  if (auto* wheel = view.roundTrans.Get(); wheel && seconds < sparkUntil_)
    wheel->GetTransform().Rotate({0, 0, 1}, -400 * GetWorld().GetClock().deltaTime);

  if (auto* flame = view.flame.Get()) flame->GetTransform().SetLocalScale(pose.flameScale);
  // The tilt as the phone's accelerometer would read it, turned into length and lean.
  const float a = pose.tiltDegrees * std::numbers::pi_v<float> / 180;
  const float ax = std::sin(a), ay = -std::cos(a);
  const FlameTiltPose tilt = FlameTiltFor({ax, ay, 0});
  if (auto* bones = view.bonesTrans.Get()) bones->GetTransform().SetLocalScale({tilt.length, 1, 1});
  if (auto* target = view.ikMainTrans.Get()) {
    engine::Vec3 p = target->GetTransform().LocalPosition();
    target->GetTransform().SetLocalPosition({tilt.lean, p.y, p.z});
  }
  // A flicker of about 5 Hz: the body stretches a little and the middle wanders.
  const float phase = kTwoPi * 5 * seconds;
  if (auto* body = view.flameTrans.Get())
    body->GetTransform().SetLocalScale({1, 1 + 0.05f * std::sin(phase) * std::cos(0.37f * phase), 1});
  if (auto* dop = view.ikDopTrans.Get()) {
    const engine::Vec3 p = dop->GetTransform().LocalPosition();
    dop->GetTransform().SetLocalPosition({10 * std::sin(1.3f * phase), p.y, p.z});
  }
}

void BuildLighterDemo(engine::World& world) {
  engine::World::BuildScope scope(world);
  engine::SceneObject& canvas = ui::CanvasRoot(world, "lighter_screen");
  engine::Resources::Of(world).Preload(LighterViewArt());
  LighterView view = BuildLighterView(canvas);
  canvas.AddComponent<LighterDemo>().view = view;
}

}  // namespace app
