// The holder of the tuning asset: one live instance that survives scene loads, reached
// through Inst; a second copy brought in by a reloaded scene destroys itself.
#pragma once

#include <memory>

#include "app/progress/StatsBase.h"
#include "platform/engine/scene/Component.h"

namespace app {

class Stats : public engine::Component {
 public:
  // The cached holder, or the first loaded one in a scene (inactive included), then cached;
  // null when there is none. Valid until that component is destroyed.
  static Stats* Inst();

  // Set from the world's config at attach; the scene may replace it. Never null.
  std::shared_ptr<const StatsBase> stats;

 protected:
  void OnAttach() override;
  void OnStart() override;
  void Describe(engine::Inspector& out) const override;
};

}  // namespace app
