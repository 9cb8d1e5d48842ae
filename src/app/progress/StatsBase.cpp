// The test-mode flag's colour and its loading from config/stats.json.
#include "app/progress/StatsBase.h"

#include "app/progress/ConfigFile.h"

namespace app {

engine::Color StatsBase::IsTest() const {
  return isTestMode ? engine::Color{1, 0.2f, 0.2f, 1} : engine::Color{0.2f, 1, 0.2f, 1};
}

StatsBase StatsBase::Load(const engine::Resources& resources) {
  StatsBase stats;
  const ConfigFile file(resources, "config/stats.json");
  ConfigObject root = file.Root();
  root.Bool("isTestMode", stats.isTestMode);
  root.RejectUnknown();
  return stats;
}

}  // namespace app
