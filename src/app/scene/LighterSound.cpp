// The flame's and the wheel's loops, driven each frame from the scene's transforms.
#include "app/scene/LighterSound.h"

#include <algorithm>
#include <cmath>

#include "app/core/UxSound.h"
#include "app/lighter/Flame.h"
#include "app/progress/UxPreferences.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/Observable.h"

namespace app {
namespace {

// Below this a loop is stopped rather than played unheard.
constexpr float kLighterSoundSilent = 0.002f;
// The wheel's speed follows its turns quickly and dies away a little slower, so the grind
// neither stutters between drag steps nor rings on after the thumb stops.
constexpr float kWheelAttack = 0.04f;
constexpr float kWheelRelease = 0.06f;

}  // namespace

void LighterSound::OnStart() {
  wheelAngle_ = WheelAngle();
  if (Flame* f = flameState.Get())
    f->isOn
        .Subscribe([this](bool on) {
          if (on && !wasOn_) UxSound::Play(IGNITE_CLIP_NAME, false, true, true);
          wasOn_ = on;
        })
        .AddTo(*this);
}

float LighterSound::WheelAngle() const {
  const engine::SceneObject* w = wheel.Get();
  if (!w) return 0;
  return w->GetTransform().LocalEulerAngles().z;
}

void LighterSound::OnLateUpdate() {
  const bool soundOn = UxPreferences::Of(GetWorld()).soundEnabled.Value();

  // The burn: as loud as the flame is big, a short flame a little quieter.
  float burn = 0;
  if (const engine::SceneObject* root = flame.Get()) {
    const float shown = std::clamp(root->GetTransform().LocalScale().y, 0.f, 1.f);
    const engine::SceneObject* bones = bonesTrans.Get();
    const float length = bones ? bones->GetTransform().LocalScale().x : 100.f;
    burn = burnVolume * shown * (0.35f + 0.65f * std::clamp(length / 100.f, 0.f, 1.f));
  }

  // The wheel: its turn this frame, unwrapped, over the real time it took.
  const float angle = WheelAngle();
  float turn = std::fmod(angle - wheelAngle_, 360.f);
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  wheelAngle_ = angle;
  const float dt = GetWorld().GetClock().unscaledDeltaTime;
  if (dt > 0 && std::isfinite(turn)) {
    const float raw = std::abs(turn) / dt;
    const float tau = raw > wheelSpeed_ ? kWheelAttack : kWheelRelease;
    wheelSpeed_ += (raw - wheelSpeed_) * (1 - std::exp(-dt / tau));
    if (wheelSpeed_ < 1) wheelSpeed_ = 0;
  }
  const float drive = std::clamp((wheelSpeed_ - stillSpeed) / (fullSpeed - stillSpeed), 0.f, 1.f);

  Drive(burn_, soundOn ? burn : 0);
  // The rasp comes in early; the crackle only with a brisk strike, which brightens it.
  Drive(grind_, soundOn ? grindVolume * std::pow(drive, 0.6f) : 0);
  Drive(grit_, soundOn ? gritVolume * std::pow(drive, 1.5f) : 0);
}

void LighterSound::Drive(Loop& loop, float level) {
  loop.level = level > kLighterSoundSilent ? level : 0;
  engine::AudioSource* source = loop.source.Get();
  if (loop.level == 0) {
    if (source && source->IsPlaying()) source->Stop();
    return;
  }
  if (!source || !source->IsPlaying()) {
    // Started from silence, never at full volume for a buffer: a loop starts mid-wave, and
    // the device glides it up to the level set next.
    UxSound::UxAudioSource* record = UxSound::Prepare(loop.clip, true, true);
    source = record ? record->source.Get() : nullptr;
    loop.source = source;
    if (source) {
      source->SetVolume(0);
      UxSound::Play(loop.clip, true, true, true);
    }
  }
  if (source) source->SetVolume(loop.level);
}

void LighterSound::OnDeactivate() {
  // The clips' objects outlive the screen: a flame left burning must not go on roaring.
  for (Loop* loop : {&burn_, &grind_, &grit_}) {
    if (engine::AudioSource* s = loop->source.Get()) s->Stop();
    loop->level = 0;
  }
  wheelSpeed_ = 0;
}

void LighterSound::Describe(engine::Inspector& out) const {
  out.Add("burn", burn_.level);
  out.Add("grind", grind_.level);
  out.Add("grit", grit_.level);
  out.Add("wheelSpeed", wheelSpeed_);
}

}  // namespace app
