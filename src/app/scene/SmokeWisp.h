// The wisp a flame leaves when it is snuffed: a few soft grey puffs let go one after another
// from the object's point, rising, swelling and curling side to side as they fade, over about
// a second. Puffs live in world space. It starts by itself when `flame` goes out, and never
// for a flame that was not burning.
#pragma once

#include <memory>
#include <vector>

#include "app/lighter/Flame.h"
#include "platform/engine/render/Graphic.h"
#include "platform/engine/render/Texture.h"

namespace app {

class SmokeWisp : public engine::Graphic {
 public:
  bool NeedsFrames() const override { return pending_ > 0 || !puffs_.empty(); }
  SmokeWisp() { color = {0.66f, 0.64f, 0.62f, 0.7f}; }

  std::shared_ptr<const engine::Sprite> sprite;
  engine::Ref<Flame> flame;  // optional: its going out starts a wisp
  int puffCount = 9;
  float releaseTime = 0.45f;  // seconds over which the puffs leave the wick
  engine::Vec2 lifetime{0.85f, 1.2f};
  engine::Vec2 riseSpeed{280, 360};  // units per second at first, slowing as it spreads
  float curl = 46;                   // widest sideways swing, units
  float curlHz = 1.1f;
  engine::Vec2 size{44, 190};  // a puff's size at birth and at the end of its life

  // Lets a wisp go (again, if one is still rising).
  void Puff();
  std::size_t AliveCount() const { return puffs_.size(); }

  void Draw(engine::DrawList& list, const engine::DrawContext& ctx) const override;

 protected:
  void Describe(engine::Inspector& out) const override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  struct PuffState {
    engine::Vec2 origin;
    float age, life, rise, phase, side, spin;
  };
  void Release();
  std::vector<PuffState> puffs_;
  int pending_ = 0;
  float untilNext_ = 0;
  bool wasOn_ = false;
};

}  // namespace app
