// The inside's fade, tint and the cam spring's bend, from the lid's turn.
#include "app/scene/LidInside.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace app {

float LidInside::DrawnOpen() const {
  const engine::SceneObject* lid = coverTrans.Get();
  if (!lid || openAngle == 0) return 0;
  // The lid turns about z alone.
  const float degrees = lid->GetTransform().LocalEulerAngles().z;
  // Opening angles are negative by default, so the wrap must come before the division: 300 degrees
  // becomes -60, and -60 / -120 gives 0.5.
  const float wrapped = degrees > 180.f ? degrees - 360.f : degrees;  // [0, 360) to (-180, 180]
  return std::clamp(wrapped / openAngle, 0.f, 1.f);
}

// Matches a case-sensitive substring of the sprite's name; the first hit wins, and a name with
// none of them gets white.
engine::Color LidInside::TintFor(std::string_view lidSprite) {
  if (lidSprite.find("brass") != std::string_view::npos) return {1.f, 0.8f, 0.44f, 1};
  if (lidSprite.find("copper") != std::string_view::npos) return {1.f, 0.66f, 0.5f, 1};
  if (lidSprite.find("black") != std::string_view::npos) return {0.6f, 0.6f, 0.64f, 1};
  return {1, 1, 1, 1};
}

void LidInside::OnLateUpdate() {
  const float open = DrawnOpen();
  if (engine::Image* in = inside.Get()) {
    const engine::Image* out = outer.Get();
    const engine::Sprite* shown = out ? out->sprite.get() : nullptr;
    // Compares sprite pointers, so the name is searched only when the outer face changes; alpha is
    // kept for the fade below.
    if (shown != tinted_) {
      tinted_ = shown;
      const engine::Color tint = TintFor(shown ? std::string_view(shown->name) : std::string_view());
      in->color = {tint.r, tint.g, tint.b, in->color.a};
    }
    // The floor avoids dividing by zero when both ends of `swap` are equal.
    const float t = std::clamp((open - swap.x) / std::max(swap.y - swap.x, 1e-3f), 0.f, 1.f);
    in->color.a = t * t * (3 - 2 * t);
  }
  // A lid at rest leaves the spring's transform alone.
  if (open == posedFor_) return;
  // Starts at -1, outside DrawnOpen's range, so the first update gets past the check above.
  posedFor_ = open;
  if (engine::SceneObject* spring = camSpring.Get())
    spring->GetTransform().SetLocalEulerAngles({0, 0, springBend * std::sin(glm::pi<float>() * open)});
}

}  // namespace app
