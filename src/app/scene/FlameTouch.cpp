// The finger's bend of the flame and the lighter's warmth.
#include "app/scene/FlameTouch.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "app/progress/UxPreferences.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr engine::Color kTouchWarmTint{1.f, 0.72f, 0.52f, 1.f};  // the chimney at its warmest
constexpr float kTouchShimmerHz = 3.f;
}  // namespace

float FlameTouch::Warmth() const {
  const float h = std::clamp(heat_, 0.f, 1.f);
  return h * h * (3 - 2 * h);
}

bool FlameTouch::PressIsFree(Vec2 p) {
  auto* events = GetWorld().ExistingService<engine::EventSystem>();
  return !events || !events->PressTaken(p);
}

void FlameTouch::OnUpdate() {
  engine::World& world = GetWorld();
  const engine::Input& in = engine::Input::Of(world);
  const bool enabled = UxPreferences::Of(world).touchEnabled.Value();
  // Only the first finger works the lighter.
  for (const engine::PointerEvent& e : in.PointerEvents()) {
    if (e.pointerId != 0) continue;
    if (e.type == engine::PointerEvent::Type::Down) ownPress_ = enabled && PressIsFree(e.position);
    if (e.type == engine::PointerEvent::Type::Up) ownPress_ = false;
  }
  if (!enabled || !in.PointerHeld()) ownPress_ = false;

  touching_ = false;
  const Flame* f = flame.Get();
  if (ownPress_ && f && f->isOn.Value()) Bend(in.PointerPosition());

  const float dt = world.GetClock().deltaTime;
  heat_ = touching_ ? std::min(1.f, heat_ + dt / warmSeconds) : std::max(0.f, heat_ - dt / coolSeconds);
  time_ += dt;
  ShowWarmth();
}

void FlameTouch::Bend(Vec2 finger) {
  FlameSway* s = sway.Get();
  const engine::SceneObject* goal = s ? s->goal.Get() : nullptr;
  const engine::Transform* frame = goal ? goal->GetTransform().Parent() : nullptr;
  if (!frame) return;
  const Vec3 local = frame->InverseTransformPoint(GetWorld().ScreenToWorldPoint({finger.x, finger.y, 0}));
  const Vec2 p{local.x, local.y};
  // The flame undisturbed: from the wick towards its goal, as long as it is drawn.
  const Vec2 aim{goal->GetTransform().LocalPosition()};
  const float aimLength = glm::length(aim);
  if (aimLength < 1) return;
  const Vec2 up = aim / aimLength;
  const Vec2 right{up.y, -up.x};
  const engine::SceneObject* b = bones.Get();
  const float length = flameHeight * (b ? b->GetTransform().LocalScale().x : 100.f) / 100.f;
  const float along = glm::dot(p, up), across = glm::dot(p, right);
  if (along < -0.1f * reach || along > length + 0.5f * reach || std::abs(across) >= reach) return;
  touching_ = true;
  if (std::abs(across) > 4) side_ = across > 0 ? 1.f : -1.f;
  // Out of the finger's way at its height: a straight flame turned about the wick, so the
  // lower the finger, the further its tip swings.
  const float clear = reach - std::abs(across);
  const float tip = std::min(maxBend, clear * length / std::max(along, 0.35f * length));
  s->Push(-side_ * right * (tip * aimLength / std::max(length, 1.f)));
  if (FlameFlicker* fl = flicker.Get()) fl->Flutter(0.35f);
}

void FlameTouch::ShowWarmth() {
  const float w = Warmth();
  if (w <= 0 && shown_ == 0) return;  // cold and already shown so: nothing to repaint
  shown_ = w;
  const float shimmer = w > 0 ? FlickerNoise(31, time_, kTouchShimmerHz) : 0.f;
  if (engine::Image* g = warmGlow.Get()) {
    g->color.a = glowAlpha * w * (1 + 0.12f * shimmer);
    // The heat's shimmer: the glow breathes a little in width and height, out of step.
    const float sy = FlickerNoise(37, time_, kTouchShimmerHz * 1.3f);
    g->GetTransform().SetLocalScale({1 + 0.04f * w * shimmer, 1 + 0.05f * w * sy, 1});
  }
  if (engine::Image* c = chimney.Get()) {
    const float alpha = c->color.a;
    c->color = engine::Lerp(engine::Color::White(), kTouchWarmTint, 0.6f * w);
    c->color.a = alpha;
  }
}

void FlameTouch::Describe(engine::Inspector& out) const {
  out.Add("touching", touching_);
  out.Add("warmth", Warmth());
}

}  // namespace app
