/*
 * Runs the microphone from a single decision: starting, activation, regained focus and changes of
 * the switch or the flame go through Sync(), which opens or closes it as ClosedBecause() says.
 * While it is open, OnUpdate() feeds each frame's samples to the detector and either puts the
 * flame out or passes the strength to the flicker and the sway.
 */
#include "app/scene/FlameBreath.h"

#include <cmath>
#include <numbers>
#include <string>

#include "app/progress/UxPreferences.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {

void FlameBreath::OnStart() {
  UxPreferences::Of(GetWorld()).blowEnabled.Subscribe([this](bool) { Sync(); }).AddTo(*this);
  if (Flame* f = flame.Get()) f->isOn.Subscribe([this](bool) { Sync(); }).AddTo(*this);
  Sync();
}

void FlameBreath::OnFocusChanged(bool hasFocus) {
  if (hasFocus)
    Sync();
  else
    Close("the app lost the focus");
}

// Returns the first reason that holds, so with several at once the log names the earliest in this
// order.
const char* FlameBreath::ClosedBecause() const {
  engine::World& world = GetWorld();
  if (!UxPreferences::Of(world).blowEnabled.Value()) return "the switch is off";
  const Flame* f = flame.Get();
  if (!f || !f->isOn.Value()) return "the flame went out";
  if (!world.HasFocus()) return "the app lost the focus";
  if (!IsActiveAndEnabled()) return "the screen left";
  return nullptr;
}

void FlameBreath::Sync() {
  if (const char* why = ClosedBecause()) {
    Close(why);
    return;
  }
  if (Listening()) return;
  // The service is looked up once, so its absence is logged once; a failed Open() is tried again
  // at the next Sync().
  if (!looked_) {
    looked_ = true;
    mic_ = GetWorld().GetPlatform().services.Find<engine::CaptureDevice>();
    if (!mic_) engine::Log::Info("breath: no microphone on this platform; blowing does nothing");
  }
  if (!mic_ || !mic_->Open(rate)) return;
  // A fresh detector for each opening, built on the rate the device reports, which may differ from
  // the one asked for.
  detector_.emplace(mic_->Rate());
  samples_.clear();
  strength_ = 0;
  engine::Log::Info("breath: listening, the microphone is open at " + std::to_string(mic_->Rate()) + " Hz");
}

void FlameBreath::Close(const char* why) {
  // Cleared before the early return, so the strength reads 0 even if the microphone was already
  // closed.
  strength_ = 0;
  if (!Listening()) return;
  mic_->Close();
  engine::Log::Info(std::string("breath: the microphone is closed: ") + why);
}

void FlameBreath::OnUpdate() {
  if (!Listening() || !detector_) return;
  samples_.clear();
  mic_->Read(samples_);
  const BreathDetector::Result heard = detector_->Feed(samples_);
  strength_ = heard.strength;
  time_ += GetWorld().GetClock().deltaTime;
  if (heard.blow) {
    engine::Log::Info("breath: a strong breath blows the flame out");
    if (Flame* f = flame.Get()) f->isOn.SetValue(false);  // closes the microphone
    return;
  }
  if (strength_ < 0.02f) return;
  if (FlameFlicker* fl = flicker.Get()) fl->Flutter(strength_);
  if (FlameSway* sw = sway.Get()) {
    // The sine's -1..1 becomes 2/3..1: at strength 0.5 a bend of 240 pushes between 80 and 120.
    const float gust = 5.f / 6 + std::sin(2 * std::numbers::pi_v<float> * gustHz * time_) / 6;
    sw->Push(bend * (strength_ * gust));
  }
}

void FlameBreath::Describe(engine::Inspector& out) const {
  out.Add("listening", Listening());
  out.Add("strength", strength_);
  if (detector_ && Listening()) {
    out.Add("floorDb", detector_->FloorDb());
    out.Add("levelDb", detector_->LevelDb());
  }
}

}  // namespace app
