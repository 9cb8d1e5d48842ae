// The app's only contact with the secondary ad network: a ready flag per placement, reloads
// after every show and failed load, completion states turned into ShowResult, and the banner
// shown once the network is up and it has loaded.
#pragma once

#include <functional>
#include <string>

#include "app/ads/ShowResult.h"

namespace engine {
class Component;
}

namespace app::Ads {

class SecondaryAdsWrapper {
 public:
  static bool IsReady(const std::string& placementId);
  static void Load(const std::string& placementId);
  // `action` may be empty; only the most recent Show is answered.
  static void Show(const std::string& placementId, std::function<void(ShowResult)> action);
  static void ShowBanner(engine::Component& mono);
  static void HideBanner(engine::Component& mono);
};

}  // namespace app::Ads
