// Flash on while the sparks fly.
#include "app/scene/SparkFlash.h"

namespace app {

void SparkFlash::OnUpdate() {
  auto* flash = GetComponent<engine::ParticleEmitter>();
  const engine::ParticleEmitter* s = sparks.Get();
  if (!flash || !s) return;
  if (s->IsEmitting() && !flash->IsEmitting()) flash->Play();
  if (!s->IsEmitting() && flash->IsEmitting()) flash->Stop();
}

}  // namespace app
