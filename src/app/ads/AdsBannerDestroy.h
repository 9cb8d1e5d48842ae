// Removes its own scene object as soon as the object joins a scene: for what a layout holds
// in the banner's place that must not show at run time.
#pragma once

#include "platform/engine/scene/Component.h"

namespace app::Ads {

class AdsBannerDestroy : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }

 protected:
  void OnCreate() override;
};

}  // namespace app::Ads
