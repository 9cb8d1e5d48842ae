// Where the stand-ins' adverts sit on the reference canvas (1080 x 1920 canvas units), so that
// screens can keep their own content clear of a banner: both networks' banners are strips of
// kBannerHeight at the edge they are placed on (the bottom, as the app places them).
#pragma once

#include "platform/adsdk/PrimaryAds.h"
#include "platform/adsdk/SecondaryAds.h"
#include "platform/engine/core/Math.h"

namespace adsdk {

// The height of a banner strip, in canvas units, whichever network shows it.
inline constexpr float kBannerHeight = 160;
// The primary network's smart banner spans the canvas; the secondary's is a fixed-size card.
inline constexpr float kPrimaryBannerWidth = 1080;
inline constexpr float kSecondaryBannerWidth = 960;
inline constexpr float BannerHeight() { return kBannerHeight; }

// Where a banner goes: the point of the canvas (fractions, origin bottom left) that the same
// point of the banner sits on, and its width.
struct BannerPlace {
  engine::Vec2 anchor{0.5f, 0};
  float width = kPrimaryBannerWidth;
  friend bool operator==(const BannerPlace&, const BannerPlace&) = default;
};
BannerPlace PlaceOf(AdPosition position);
BannerPlace PlaceOf(BannerPosition position);

}  // namespace adsdk
