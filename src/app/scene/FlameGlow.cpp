// Glow alpha from the flame's scale and length.
#include "app/scene/FlameGlow.h"

#include <algorithm>

namespace app {

float FlameGlow::Brightness() const {
  const engine::SceneObject* root = flame.Get();
  if (!root) return 0;
  // Hidden is (1, 0, 0): the height is what shows.
  const float shown = std::clamp(root->GetTransform().LocalScale().y, 0.f, 1.3f);
  // A short flame gives less light, but never none while it burns.
  const float length = bonesTrans ? bonesTrans->GetTransform().LocalScale().x : 100.f;
  const float reach = 0.35f + 0.65f * std::clamp(length / 100.f, 0.f, 1.1f);
  return shown * reach;
}

void FlameGlow::OnLateUpdate() {
  const float b = Brightness();
  for (Glow& g : glows)
    if (engine::Image* image = g.image.Get()) image->color.a = std::clamp(g.alpha * b, 0.f, 1.f);
}

}  // namespace app
