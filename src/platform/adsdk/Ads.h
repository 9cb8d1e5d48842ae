// Where the app finds the two ad networks of its world: the ones the platform provides
// (engine::Platform::services, a test's fakes), else the stand-ins made from the ads config.
#pragma once

#include "platform/adsdk/PrimaryAds.h"
#include "platform/adsdk/SecondaryAds.h"

namespace engine {
class World;
}

namespace adsdk {

PrimarySdk& Primary(engine::World& world);
SecondarySdk& Secondary(engine::World& world);

}  // namespace adsdk
