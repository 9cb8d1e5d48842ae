// A spring stepped in small fixed slices, so a long frame neither explodes nor changes the swing.
#include "app/scene/FlameSway.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"

namespace app {

namespace {
constexpr float kSwaySlice = 1.f / 240.f;
constexpr float kSwayRestDistance = 0.5f, kSwayRestSpeed = 2.f;  // units, units per second

engine::Vec2 SwayLocalXY(const engine::SceneObject& o) { return engine::Vec2(o.GetTransform().LocalPosition()); }
}  // namespace

// Starts the follower on the goal, so the first frames show no swing from a stale offset.
void FlameSway::OnStart() {
  if (goal && follower) follower->GetTransform().SetLocalPosition(goal->GetTransform().LocalPosition());
}

// Speed counts as well as distance, since a swinging follower can cross the goal while still
// moving fast.
bool FlameSway::NeedsFrames() const {
  if (!goal || !follower) return false;
  if (push_ != engine::Vec2{0, 0}) return true;
  return glm::length(SwayLocalXY(*goal) - SwayLocalXY(*follower)) > kSwayRestDistance ||
         glm::length(velocity_) > kSwayRestSpeed;
}

void FlameSway::OnLateUpdate() {
  engine::SceneObject* g = goal.Get();
  engine::SceneObject* f = follower.Get();
  if (!g || !f) return;
  // Capping a long stall at 0.25 s bounds the loop to about 60 slices; a 1/60 s frame takes about
  // 4.
  float dt = std::min(GetWorld().GetClock().deltaTime, 0.25f);
  if (dt <= 0) return;
  const float w = 2 * glm::pi<float>() * frequency;
  const engine::Vec2 target = SwayLocalXY(*g) + push_;
  // A push lasts for one step, so a lasting lean needs a new one each frame; a frame with no time
  // returns earlier and keeps it.
  push_ = {0, 0};
  engine::Vec2 at = SwayLocalXY(*f);
  while (dt > 0) {
    const float h = std::min(dt, kSwaySlice);
    // The velocity is updated first and the position then uses the new value, which keeps the
    // spring stable at small slices.
    velocity_ += (w * w * (target - at) - 2 * damping * w * velocity_) * h;
    at += velocity_ * h;
    dt -= h;
  }
  // Snapping onto the target ends the last tiny swings and lets NeedsFrames() turn false.
  if (glm::length(target - at) <= kSwayRestDistance && glm::length(velocity_) <= kSwayRestSpeed) {
    at = target;
    velocity_ = {0, 0};
  }
  const engine::Vec3 p = f->GetTransform().LocalPosition();
  f->GetTransform().SetLocalPosition({at.x, at.y, p.z});
}

void FlameSway::Describe(engine::Inspector& out) const {
  if (follower) out.Add("follower", follower->GetTransform().LocalPosition());
  out.Add("velocity", velocity_);
}

}  // namespace app
