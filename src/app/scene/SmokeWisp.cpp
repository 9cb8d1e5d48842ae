// Puffs released on a schedule, moved on closed-form paths from their birth, drawn as turned quads.
#include "app/scene/SmokeWisp.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"

namespace app {

// Queues puffs when the flame goes from burning to out, lets them go one by one at even gaps, and
// drops each once its age reaches its life. A puff stores its age and the random values drawn at
// release; Draw works out place, size and opacity afresh from these, so age is all that changes
// between frames. The queue count and the list of living puffs also decide whether the component
// asks for frames.
void SmokeWisp::OnStart() {
  if (Flame* f = flame.Get())
    f->isOn
        .Subscribe([this](bool on) {
          if (wasOn_ && !on) Puff();
          wasOn_ = on;
        })
        .AddTo(*this);
}

void SmokeWisp::Puff() {
  // Replaces what is still queued instead of adding to it; puffs already in the air carry on. A
  // negative count queues none.
  pending_ = std::max(0, puffCount);
  untilNext_ = 0;
}

void SmokeWisp::Release() {
  engine::Random& rnd = GetWorld().GetRandom();
  PuffState p;
  p.origin = engine::Vec2(GetTransform().Position()) + engine::Vec2(rnd.Range(-4.f, 4.f), 0);
  p.age = 0;
  // The floor keeps Draw's division by life away from zero.
  p.life = std::max(0.05f, rnd.Range(lifetime.x, lifetime.y));
  p.rise = rnd.Range(riseSpeed.x, riseSpeed.y);
  p.phase = rnd.Range(0.f, 2 * glm::pi<float>());
  p.side = rnd.Range(-1.f, 1.f);
  p.spin = rnd.Range(-1.5f, 1.5f);
  puffs_.push_back(p);
}

void SmokeWisp::OnUpdate() {
  const float dt = GetWorld().GetClock().deltaTime;
  if (dt <= 0) return;
  for (PuffState& p : puffs_) p.age += dt;
  std::erase_if(puffs_, [](const PuffState& p) { return p.age >= p.life; });
  // The first puff leaves at once, so nine puffs have eight gaps: 0.45 / 8 is about 0.056 s.
  const float gap = puffCount > 1 ? releaseTime / static_cast<float>(puffCount - 1) : 0.f;
  untilNext_ -= dt;
  while (pending_ > 0 && untilNext_ <= 0) {
    Release();
    --pending_;
    // Adding the gap keeps the overshoot, so a 0.1 s first frame releases two puffs.
    untilNext_ += gap;
    if (gap <= 0) untilNext_ = 0;
  }
}

void SmokeWisp::Draw(engine::DrawList& list, const engine::DrawContext& ctx) const {
  if (puffs_.empty()) return;
  std::shared_ptr<engine::Texture> tex = sprite ? sprite->texture : nullptr;
  engine::Vec2 uv0{0, 0}, uv1{1, 1};
  if (sprite && tex && tex->width > 0 && tex->height > 0) {
    uv0 = {sprite->rect.x / static_cast<float>(tex->width), sprite->rect.y / static_cast<float>(tex->height)};
    uv1 = {(sprite->rect.x + sprite->rect.w) / static_cast<float>(tex->width),
           (sprite->rect.y + sprite->rect.h) / static_cast<float>(tex->height)};
  }
  const engine::Color base = FinalColor(ctx);
  for (const PuffState& p : puffs_) {
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    // Quick to show, slow to thin out; rising ever slower, curling ever wider as it goes.
    const float fade = std::min(1.f, t / 0.12f) * (1 - t) * (1 - t);
    // Speed falls linearly to 30% of its start; a puff climbs 0.65 * rise * life in all.
    const float up = p.rise * p.life * (t - 0.35f * t * t);
    const float sway = curl * t * std::sin(p.phase + 2 * glm::pi<float>() * curlHz * p.age) + 0.4f * curl * p.side * t;
    const engine::Vec2 centre = ctx.ToCanvas(engine::Vec3(p.origin + engine::Vec2(sway, up), 0));
    const float half = 0.5f * (size.x + (size.y - size.x) * std::sqrt(t));
    const float a = p.spin * p.age;
    const engine::Vec2 u = half * engine::Vec2(std::cos(a), std::sin(a)), v(-u.y, u.x);
    const engine::Vec2 corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
    list.AddQuad(corners, {base.r, base.g, base.b, base.a * fade}, uv0, uv1, tex, blend, &Owner());
  }
}

void SmokeWisp::Describe(engine::Inspector& out) const {
  out.Add("alive", static_cast<int>(puffs_.size()));
  out.Add("pending", pending_);
}

}  // namespace app
