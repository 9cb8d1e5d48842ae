// The coins-for-advert offer and its payment.
#include "app/ads/OfferCoinsForAdvert.h"

#include "app/ads/UxAdsPopup.h"
#include "app/progress/Setting.h"

namespace app::Ads {

void OfferCoinsForAdvert() {
  Setting* setting = Setting::Inst();
  if (!setting) return;
  // The reward is the one offered, even if the catalogue changes while the popup is open.
  const int reward = setting->db ? setting->db->coinForAds : 0;
  UxAdsPopup::Init(0, reward, 0, 0);
  UxAdsPopup::eventOk()
      .First()
      .Subscribe([reward](bool) {
        if (Setting* s = Setting::Inst()) s->coin.SetValue(s->coin.Value() + reward);
      })
      .AddTo(UxAdsPopup::disPopup());
}

}  // namespace app::Ads
