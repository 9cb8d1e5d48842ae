// Particle spawning, integration and drawing.
#include "platform/engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"

namespace engine {

// Spawns, moves and draws short-lived particles held in one vector. Each update first moves and
// retires the live ones, then turns the emission rate into whole new particles; Draw only reads
// the result and adds one quad per particle. Positions are in world space, so particles do not
// follow the emitter once born. Play and Stop switch only the steady emission, while Emit spawns
// at once whatever that state is.
void ParticleEmitter::OnStart() {
  if (playOnStart) Play();
}

void ParticleEmitter::Play() {
  emitting_ = true;
  playedFor_ = 0;
}

// Live particles fly on to the end of their lives, since OnUpdate simulates before it looks at
// emitting_.
void ParticleEmitter::Stop() { emitting_ = false; }

void ParticleEmitter::Clear() {
  particles_.clear();
  accumulator_ = 0;
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::Spawn() {
  // Spawns beyond the cap are dropped silently, so Emit may yield fewer than `count`.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Random& rnd = GetWorld().GetRandom();
  const Vec3 origin = GetTransform().Position();
  // The spread is the full cone, half to each side: direction 90 with spread 30 gives 75 to 105
  // degrees.
  const float angle = glm::radians(directionDegrees + rnd.Range(-0.5f, 0.5f) * spreadDegrees);
  const float v = rnd.Range(speed.x, speed.y);
  Particle p;
  p.position = Vec2(origin) + Vec2(rnd.Range(-spawnRadius.x, spawnRadius.x), rnd.Range(-spawnRadius.y, spawnRadius.y));
  p.velocity = Vec2(std::cos(angle), std::sin(angle)) * v;
  p.age = 0;
  // The floor keeps the division by life in Draw away from zero.
  p.life = std::max(1e-3f, rnd.Range(lifetime.x, lifetime.y));
  p.size = rnd.Range(size.x, size.y);
  particles_.push_back(p);
}

// Walls are one-sided: n points to the left of a to b, and only a crossing from that side counts.
// The first match in list order wins, with at most one bounce per step. For a wall from (0,0) to
// (10,0), a step from (5,1) to (5,-3) gives d0 = 1, d1 = -3, s = 0.25 and a hit at (5,0). With
// velocity (0,-40), dt 0.1 and restitution 0.5, it leaves at (0,20) and ends at (5,1.5).
void ParticleEmitter::Collide(Particle& p, Vec2 from, float dt) const {
  for (const ParticleCollider& c : colliders) {
    const Vec2 along = c.b - c.a;
    const float length = glm::length(along);
    if (!(length > 0)) continue;
    const Vec2 n = Vec2(-along.y, along.x) / length;
    const float d0 = glm::dot(from - c.a, n);
    const float d1 = glm::dot(p.position - c.a, n);
    if (!(d0 >= 0 && d1 < 0)) continue;
    const float s = d0 / (d0 - d1);
    const Vec2 hit = from + (p.position - from) * s;
    const float at = glm::dot(hit - c.a, along) / (length * length);
    if (at < 0 || at > 1) continue;
    const float into = glm::dot(p.velocity, n);
    const Vec2 tangent = p.velocity - n * into;
    p.velocity = tangent * (1.f - c.friction) - n * (into * c.restitution);
    // The rest of the step is flown with the new velocity, off the wall.
    p.position = hit + p.velocity * ((1.f - s) * dt);
    if (glm::dot(p.position - c.a, n) < 0) p.position = hit;
    ++p.bounces;
    return;
  }
}

void ParticleEmitter::Simulate(float dt) {
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the clamp stops a long step from reversing it.
  const float keep = drag > 0 ? std::max(0.f, 1.f - drag * dt) : 1.f;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    const Vec2 from = p.position;
    p.position += p.velocity * dt;
    if (!colliders.empty()) Collide(p, from, dt);
  }
  // remove_if keeps the survivors in order, so the overlap of drawn particles does not shuffle
  // when one dies.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
      particles_.end());
}

void ParticleEmitter::OnUpdate() {
  const Clock& clock = GetWorld().GetClock();
  const float dt = useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
  if (dt <= 0) return;
  // Runs before the spawning below, so a new particle is drawn at its birth point with age 0 and
  // first moves on the next update.
  Simulate(dt);
  if (!emitting_) return;
  playedFor_ += dt;
  if (duration > 0 && playedFor_ >= duration) emitting_ = false;
  accumulator_ += rateOverTime * rateScale * dt;
  // Spawned particles have already lived the part of the frame after their birth.
  // Whole particles only, and never more than there is room for: a huge step spawns a full
  // emitter, not one loop turn per particle it owed.
  if (accumulator_ >= 1.f) {
    const float whole = std::floor(accumulator_);
    // The fraction carries over, so low rates still emit: 20 per second at 0.02 s adds 0.4 a
    // frame, and the third frame reaches 1.2, spawns one and keeps 0.2.
    accumulator_ -= whole;
    if (!(accumulator_ < 1.f)) accumulator_ = 0;  // whole was too large for a fraction to survive
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    // Compared as floats before the cast, because a huge `whole` would not fit an int. What
    // exceeds the room is forgotten, not owed.
    const int count = whole < static_cast<float>(room) ? static_cast<int>(whole) : room;
    for (int i = 0; i < count; ++i) Spawn();
  }
}

// Keys must be in ascending time. Between keys at 0.2 and 0.6, t = 0.3 blends a quarter of the
// way; outside the keys the nearest end colour holds.
Color ParticleEmitter::ColorAt(float t) const {
  if (colorOverLife.empty()) return Lerp(startColor, endColor, t);
  if (t <= colorOverLife.front().time) return colorOverLife.front().color;
  for (std::size_t i = 1; i < colorOverLife.size(); ++i) {
    const ParticleColorKey& a = colorOverLife[i - 1];
    const ParticleColorKey& b = colorOverLife[i];
    if (t <= b.time) return b.time > a.time ? Lerp(a.color, b.color, (t - a.time) / (b.time - a.time)) : b.color;
  }
  return colorOverLife.back().color;
}

void ParticleEmitter::Draw(DrawList& list, const DrawContext& ctx) const {
  if (particles_.empty()) return;
  std::shared_ptr<Texture> tex = sprite ? sprite->texture : nullptr;
  Vec2 uv0{0, 0}, uv1{1, 1};
  if (sprite && tex && tex->width > 0 && tex->height > 0) {
    // The sprite's pixel rect becomes texture fractions: x 64 and width 32 in a 128-wide texture
    // give u from 0.5 to 0.75.
    uv0 = {sprite->rect.x / static_cast<float>(tex->width), sprite->rect.y / static_cast<float>(tex->height)};
    uv1 = {(sprite->rect.x + sprite->rect.w) / static_cast<float>(tex->width),
           (sprite->rect.y + sprite->rect.h) / static_cast<float>(tex->height)};
  }
  const Color base = FinalColor(ctx);
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    Color c = ColorAt(t);
    c = {c.r * base.r, c.g * base.g, c.b * base.b, c.a * base.a};
    // endSize is a factor on the particle's own size: size 10 and endSize 0.2 give a half-width of
    // 3 at mid-life.
    const float half = 0.5f * p.size * (1.f + (endSize - 1.f) * t);
    const Vec2 centre = ctx.ToCanvas(Vec3(p.position, 0));
    if (streak) {
      // Head at the particle, the tail trailing back along its flight (y down on the canvas).
      const float speedNow = glm::length(p.velocity);
      const Vec2 dir = speedNow > 1e-3f ? Vec2(p.velocity.x, -p.velocity.y) / speedNow : Vec2(1, 0);
      const float length = std::clamp(speedNow * streakSeconds, streakLength.x, streakLength.y);
      const Vec2 side = Vec2(-dir.y, dir.x) * half;
      const Vec2 tail = centre - dir * length;
      // This corner order runs u from tail to head, so the sprite's right edge leads.
      const Vec2 corners[4] = {tail - side, centre - side, centre + side, tail + side};
      list.AddQuad(corners, c, uv0, uv1, tex, blend, &Owner());
      continue;
    }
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
