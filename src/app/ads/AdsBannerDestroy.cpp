// The placeholder hides at once and goes at the end of the frame: it is never drawn.
#include "app/ads/AdsBannerDestroy.h"

#include "platform/engine/scene/World.h"

namespace app::Ads {

void AdsBannerDestroy::OnCreate() {
  Owner().SetActive(false);  // destruction waits for the frame's end; hidden until then
  GetWorld().Destroy(Owner());
}

}  // namespace app::Ads
