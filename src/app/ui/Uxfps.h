// A frames-per-second label, refreshed four times a second from game-time frame deltas.
// Leans on the engine's clock and its own text label.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Text.h"

namespace app {

class Uxfps : public engine::Component {
 public:
  void Describe(engine::Inspector& out) const override;

 protected:
  void OnActivate() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Text> fpsText;
  int frames_ = 0;
  double accum_ = 0;
  double updateRate_ = 4;
  double lastRate_ = 0;
};

}  // namespace app
