// Starting, shaping and ending the lid's bounce.
#include "app/scene/LidBounce.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/scene/World.h"

namespace app {

namespace {
// The first rebound takes this share of the bounce; the second, a third as high, the rest.
constexpr float kLidBounceFirst = 0.6f;
constexpr float kLidBounceSecond = 0.35f;
}  // namespace

float LidBounce::Offset(float t, float rebound) const {
  if (!(t > 0) || !(t < duration)) return 0;
  const float u = t / duration;
  if (u < kLidBounceFirst) return rebound * std::sin(glm::pi<float>() * u / kLidBounceFirst);
  return rebound * kLidBounceSecond * std::sin(glm::pi<float>() * (u - kLidBounceFirst) / (1 - kLidBounceFirst));
}

bool LidBounce::NeedsFrames() const { return bouncing_ && GetWorld().GetClock().timeScale > 0; }

void LidBounce::OnStart() {
  CoverLighter* lid = cover.Get();
  if (!lid) return;
  lid->openCover.Skip(1)
      .Subscribe([this](float v) {
        bouncing_ = v == 0.f || v == 1.f;
        if (!bouncing_) return;
        stop_ = v;
        arrived_ = GetWorld().GetClock().time;
      })
      .AddTo(*this);
}

void LidBounce::OnLateUpdate() {
  const CoverLighter* lid = cover.Get();
  if (!bouncing_ || !lid) return;
  const float t = static_cast<float>(GetWorld().GetClock().time - arrived_);
  if (t >= duration) {
    bouncing_ = false;
    lid->Turn(stop_);  // exactly as the lid's own turn puts it
    return;
  }
  const float degrees = Offset(t, stop_ == 1.f ? openRebound : closeRebound);
  // Off the stop, into the lid's travel.
  const float range = std::abs(lid->coverRangeAngle.y);
  const float off = range != 0 ? degrees / range : 0.f;
  lid->Turn(stop_ == 1.f ? 1.f - off : off);
}

}  // namespace app
