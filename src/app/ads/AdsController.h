// The one component that owns the app's advertising: both networks' start, the banner with
// its fallback, interstitials behind a cooldown, rewarded adverts for the popup. One instance
// lives for the whole run and survives scene loads.
#pragma once

#include <functional>

#include "app/ads/ShowResult.h"
#include "platform/engine/scene/Component.h"

namespace app::Ads {

class AdsController : public engine::Component {
 public:
  // The living controller, or null.
  static AdsController* instance();
  // These act on instance(); without one they log and do nothing (ShowReward answers Failed).
  static bool isRewardLoaded();
  static void ShowInterstitial();
  // `callback` is later called on the main thread with the outcome.
  static void ShowReward(std::function<void(ShowResult)> callback);
  static void DisableAds();

  void RestartTimerInterstitialAd();
  void RestartTimerRewardAd();
};

}  // namespace app::Ads
