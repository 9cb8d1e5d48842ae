// The implementer's build values: the primary network's three ad unit ids, the secondary
// network's game id, the app's package name and the store's two link bases. Read from
// config/build.json; the shipped values are placeholders, to be replaced for a release.
#pragma once

#include <string>

namespace engine {
class Resources;
}

namespace app {

struct BuildSettings {
  std::string bannerAdUnitId = "fake-banner-unit";
  std::string interstitialAdUnitId = "fake-interstitial-unit";
  std::string rewardedAdUnitId = "fake-rewarded-unit";
  std::string secondaryGameId = "0000000";
  // The app's id in the store: the query value of its app-details page.
  std::string packageName = "com.kelpmor.lighter";
  // The store's search page: its query `q` ("pub:" and the publisher's name) is added, encoded.
  // Both are https: pages, since the link opener refuses other schemes.
  std::string storePublisherSearchUrl = "https://store.example/apps/search";
  // Followed by the package name.
  std::string storeAppDetailsUrl = "https://store.example/apps/details?id=";

  // config/build.json; faults are logged and answered by the defaults.
  static BuildSettings Load(const engine::Resources& resources);
};

}  // namespace app
