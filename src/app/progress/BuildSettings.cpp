// Loading of config/build.json.
#include "app/progress/BuildSettings.h"

#include "app/progress/ConfigFile.h"

namespace app {

// Each member goes in holding its default and is overwritten only by a present string, so an
// absent key silently keeps the default.
BuildSettings BuildSettings::Load(const engine::Resources& resources) {
  BuildSettings s;
  const ConfigFile file(resources, "config/build.json");
  ConfigObject root = file.Root();
  root.String("bannerAdUnitId", s.bannerAdUnitId);
  root.String("interstitialAdUnitId", s.interstitialAdUnitId);
  root.String("rewardedAdUnitId", s.rewardedAdUnitId);
  root.String("secondaryGameId", s.secondaryGameId);
  root.String("packageName", s.packageName);
  root.String("storePublisherSearchUrl", s.storePublisherSearchUrl);
  root.String("storeAppDetailsUrl", s.storeAppDetailsUrl);
  // Comes last, since a key not yet asked for would be logged as unknown.
  root.RejectUnknown();
  return s;
}

}  // namespace app
