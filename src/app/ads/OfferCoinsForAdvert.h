// The offer of coins for watching a rewarded advert, as any screen makes it: the popup in its
// coins-for-an-advert mode with the catalogue's reward, paid once if the offer succeeds. Leans
// on UxAdsPopup and Setting.
#pragma once

namespace app::Ads {

// Opens the popup; a success adds the reward to the balance once. The payment waits in the
// popup's bag, so an offer declined pays nothing later: the next opening clears it. Without a
// keeper of the balance nothing is offered.
void OfferCoinsForAdvert();

}  // namespace app::Ads
