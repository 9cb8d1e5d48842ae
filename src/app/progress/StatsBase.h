// The tuning asset: the test-mode flag that shortens the start-up splash and grants rewarded
// adverts at once. Read from config/stats.json; read-only at run time.
#pragma once

#include "platform/engine/core/Math.h"

namespace engine {
class Resources;
}

namespace app {

struct StatsBase {
  bool isTestMode = false;

  // The flag's colour for the authors: red in test mode, green otherwise.
  engine::Color IsTest() const;

  // config/stats.json; every fault in it is logged and answered by the default.
  static StatsBase Load(const engine::Resources& resources);
};

}  // namespace app
