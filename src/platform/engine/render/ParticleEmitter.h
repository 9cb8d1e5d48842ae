// A particle emitter: emits at a rate over time while playing, each particle flying with a
// start speed in a cone, falling with gravity, and changing size and colour over its life.
// Particles live in world space, so moving the emitter leaves them behind. Draws quads of
// its sprite (or plain squares), additive by default; or, as streaks, each quad stretched along
// its particle's velocity. Segment colliders bounce particles that fly into them.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/render/Graphic.h"
#include "platform/engine/render/Texture.h"

namespace engine {

// A colour a particle has at `time`, a fraction of its life.
struct ParticleColorKey {
  float time;
  Color color;
};

// A one-sided wall in world units (y up): the segment from `a` to `b`, open on the side its
// normal (a->b turned a quarter turn anticlockwise) points to. A particle that flies into it from
// that side keeps `restitution` of its speed into the wall, turned back, and loses `friction` of
// its speed along it; one coming from behind passes through.
struct ParticleCollider {
  Vec2 a, b;
  float restitution = 0.5f;
  float friction = 0.2f;
};

class ParticleEmitter : public Graphic {
 public:
  bool NeedsFrames() const override { return emitting_ || !particles_.empty(); }
  ParticleEmitter() { blend = BlendMode::Additive; }

  // ---- settings ----
  std::shared_ptr<const Sprite> sprite;
  float rateOverTime = 10;  // particles per second while emitting
  // Emits rateOverTime x rateScale a second: a scene whose component sets the rate in its own
  // terms (a wheel's speed) scales it to as many particles as its art wants.
  float rateScale = 1;
  Vec2 lifetime{0.3f, 0.6f};     // seconds, uniform in range
  Vec2 speed{200, 400};          // canvas units per second
  Vec2 size{6, 12};              // canvas units
  float directionDegrees = -90;  // centre of the cone, world degrees (0 = +x, -90 = down)
  float spreadDegrees = 30;      // full cone angle
  Vec2 gravity{0, -1500};        // world units per second squared
  float drag = 0;                // fraction of velocity lost per second
  float endSize = 0.3f;          // size multiplier at the end of life
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 0.4f, 0.1f, 0};
  Vec2 spawnRadius{0, 0};  // half extents of the spawn box around the emitter
  float duration = 0;      // seconds of emission per Play; 0 = until Stop
  bool playOnStart = false;
  int maxParticles = 500;
  bool useUnscaledTime = false;
  // When not empty, the colour over life (keys in time order), in place of start to end colour.
  std::vector<ParticleColorKey> colorOverLife;
  // Streaks: each particle drawn from its position back along its velocity, `size` wide and
  // its speed x streakSeconds long, within streakLength (canvas units). The sprite's u runs
  // from the tail (0) to the head (1).
  bool streak = false;
  float streakSeconds = 0.02f;
  Vec2 streakLength{4, 80};
  std::vector<ParticleCollider> colliders;

  // ---- control ----
  void Play();
  void Stop();  // stops emitting; living particles finish their lives
  void Clear();
  void SetRate(float particlesPerSecond) { rateOverTime = particlesPerSecond; }
  void Emit(int count);
  bool IsEmitting() const { return emitting_; }
  std::size_t AliveCount() const { return particles_.size(); }

  struct Particle {
    Vec2 position, velocity;  // world units
    float age, life, size;
    int bounces = 0;
  };
  const std::vector<Particle>& Particles() const { return particles_; }

  void Draw(DrawList& list, const DrawContext& ctx) const override;
  void Describe(Inspector& out) const override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Spawn();
  Color ColorAt(float t) const;
  void Collide(Particle& p, Vec2 from, float dt) const;
  void Simulate(float dt);

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float accumulator_ = 0;
  float playedFor_ = 0;
};

}  // namespace engine
