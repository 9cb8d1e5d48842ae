// Particle spawning, integration and drawing.
#include "platform/engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"

namespace engine {

void ParticleEmitter::OnStart() {
  if (playOnStart) Play();
}

void ParticleEmitter::Play() {
  emitting_ = true;
  playedFor_ = 0;
}

void ParticleEmitter::Stop() { emitting_ = false; }

void ParticleEmitter::Clear() {
  particles_.clear();
  accumulator_ = 0;
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Random& rnd = GetWorld().GetRandom();
  const Vec3 origin = GetTransform().Position();
  const float angle = glm::radians(directionDegrees + rnd.Range(-0.5f, 0.5f) * spreadDegrees);
  const float v = rnd.Range(speed.x, speed.y);
  Particle p;
  p.position = Vec2(origin) + Vec2(rnd.Range(-spawnRadius.x, spawnRadius.x), rnd.Range(-spawnRadius.y, spawnRadius.y));
  p.velocity = Vec2(std::cos(angle), std::sin(angle)) * v;
  p.age = 0;
  p.life = std::max(1e-3f, rnd.Range(lifetime.x, lifetime.y));
  p.size = rnd.Range(size.x, size.y);
  particles_.push_back(p);
}

void ParticleEmitter::Simulate(float dt) {
  const float keep = drag > 0 ? std::max(0.f, 1.f - drag * dt) : 1.f;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
      particles_.end());
}

void ParticleEmitter::OnUpdate() {
  const Clock& clock = GetWorld().GetClock();
  const float dt = useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
  if (dt <= 0) return;
  Simulate(dt);
  if (!emitting_) return;
  playedFor_ += dt;
  if (duration > 0 && playedFor_ >= duration) emitting_ = false;
  accumulator_ += rateOverTime * dt;
  // Spawned particles have already lived the part of the frame after their birth.
  // Whole particles only, and never more than there is room for: a huge step spawns a full
  // emitter, not one loop turn per particle it owed.
  if (accumulator_ >= 1.f) {
    const float whole = std::floor(accumulator_);
    accumulator_ -= whole;
    if (!(accumulator_ < 1.f)) accumulator_ = 0;  // whole was too large for a fraction to survive
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    const int count = whole < static_cast<float>(room) ? static_cast<int>(whole) : room;
    for (int i = 0; i < count; ++i) Spawn();
  }
}

void ParticleEmitter::Draw(DrawList& list, const DrawContext& ctx) const {
  if (particles_.empty()) return;
  std::shared_ptr<Texture> tex = sprite ? sprite->texture : nullptr;
  Vec2 uv0{0, 0}, uv1{1, 1};
  if (sprite && tex && tex->width > 0 && tex->height > 0) {
    uv0 = {sprite->rect.x / static_cast<float>(tex->width), sprite->rect.y / static_cast<float>(tex->height)};
    uv1 = {(sprite->rect.x + sprite->rect.w) / static_cast<float>(tex->width),
           (sprite->rect.y + sprite->rect.h) / static_cast<float>(tex->height)};
  }
  const Color base = FinalColor(ctx);
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    Color c = Lerp(startColor, endColor, t);
    c = {c.r * base.r, c.g * base.g, c.b * base.b, c.a * base.a};
    const float half = 0.5f * p.size * (1.f + (endSize - 1.f) * t);
    const Vec2 centre = ctx.ToCanvas(Vec3(p.position, 0));
    const Vec2 corners[4] = {centre + Vec2(-half, -half), centre + Vec2(half, -half), centre + Vec2(half, half),
                             centre + Vec2(-half, half)};
    list.AddQuad(corners, c, uv0, uv1, tex, blend, &Owner());
  }
}

void ParticleEmitter::Describe(Inspector& out) const {
  out.Add("emitting", emitting_);
  out.Add("alive", static_cast<int>(particles_.size()));
  out.Add("rateOverTime", rateOverTime);
}

}  // namespace engine
