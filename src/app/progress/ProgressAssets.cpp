// Loads the four config files through the world's resources.
#include "app/progress/ProgressAssets.h"

#include "platform/engine/render/Resources.h"

namespace app {

ProgressAssets::ProgressAssets(engine::World& world) {
  const engine::Resources& resources = engine::Resources::Of(world);
  accounts = std::make_shared<const AccountBase>(AccountBase::Load(resources));
  stats = std::make_shared<const StatsBase>(StatsBase::Load(resources));
  catalogue = std::make_shared<const DataBase>(DataBase::Load(resources));
  build = std::make_shared<const BuildSettings>(BuildSettings::Load(resources));
}

}  // namespace app
