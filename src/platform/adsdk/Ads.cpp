// The two networks of a world: the platform's, else the stand-ins.
#include "platform/adsdk/Ads.h"

#include "platform/adsdk/StandInPrimary.h"
#include "platform/adsdk/StandInSecondary.h"
#include "platform/engine/scene/World.h"

namespace adsdk {

PrimarySdk& Primary(engine::World& world) {
  // The platform keeps what it provides for the world's whole life.
  if (const std::shared_ptr<PrimarySdk> provided = world.GetPlatform().services.Find<PrimarySdk>()) return *provided;
  return world.Service<StandInPrimary>();
}

SecondarySdk& Secondary(engine::World& world) {
  if (const std::shared_ptr<SecondarySdk> provided = world.GetPlatform().services.Find<SecondarySdk>())
    return *provided;
  return world.Service<StandInSecondary>();
}

}  // namespace adsdk
