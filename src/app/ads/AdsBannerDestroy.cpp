// The object goes at the end of the frame it joined its scene in, before it is ever drawn.
#include "app/ads/AdsBannerDestroy.h"

#include "platform/engine/scene/World.h"

namespace app::Ads {

void AdsBannerDestroy::OnCreate() { GetWorld().Destroy(Owner()); }

}  // namespace app::Ads
