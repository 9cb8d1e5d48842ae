// The authors' assets and build values, loaded once per world from assets/config at first use
// (start-up: the first Setting or Stats to be added asks for them). Leans on the loaders of
// AccountBase, StatsBase, DataBase and BuildSettings, each of which logs its file's faults.
#pragma once

#include <memory>

#include "app/progress/AccountBase.h"
#include "app/progress/BuildSettings.h"
#include "app/progress/DataBase.h"
#include "app/progress/StatsBase.h"
#include "platform/engine/scene/World.h"

namespace app {

// Shared, read-only assets; the pointers stay valid for as long as anyone holds them.
class ProgressAssets {
 public:
  explicit ProgressAssets(engine::World& world);
  static ProgressAssets& Of(engine::World& world) { return world.Service<ProgressAssets>(); }

  std::shared_ptr<const AccountBase> accounts;
  std::shared_ptr<const StatsBase> stats;
  std::shared_ptr<const DataBase> catalogue;
  std::shared_ptr<const BuildSettings> build;
};

}  // namespace app
