// One frame of the spinner: position from the swing and the old x, then scale from the new x.
#include "app/shell/AnimationLoading.h"

#include <cmath>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/Transform.h"

namespace app {

void AnimationLoading::OnUpdate() {
  const double t = GetWorld().GetClock().time;
  // A zero or NaN divisor would turn every image into NaN and off the screen.
  const float perRadian = unitsPerRadian > 0 && std::isfinite(unitsPerRadian) ? unitsPerRadian : 1.f;
  for (const Oval& oval : images) {
    engine::Image* image = oval.img.Get();
    if (!image) continue;
    engine::Transform& transform = image->GetTransform();
    const float c1 = std::cos(transform.Position().x / perRadian);
    const float c2 = static_cast<float>(std::cos((t + 6.0) * oval.speed));
    transform.SetLocalPosition({sinCosV2.x * c2, sinCosV2.y * c1, 0});
    const float c3 = std::cos(transform.Position().x / perRadian);
    const float size = sizeCircle * c3;
    transform.SetLocalScale({size, size, size});
  }
}

void AnimationLoading::Describe(engine::Inspector& out) const {
  out.Add("images", static_cast<int>(images.size()));
  out.Add("sinCosV2", sinCosV2);
  out.Add("sizeCircle", sizeCircle);
}

}  // namespace app
