// Where the app finds the two ad networks of its world: the ones the platform provides
// (engine::Platform::services, as std::shared_ptr<adsdk::PrimarySdk> / SecondarySdk: a
// test's fakes), else the stand-ins, made on first use as world services from config/ads.json
// and the run's adsdk::AdsOptions (AdsOptions.h). The reference is valid for the world's life;
// main thread only.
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
