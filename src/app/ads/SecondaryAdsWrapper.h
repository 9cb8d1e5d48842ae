// The app's only contact with the secondary ad network: a ready flag per placement, reloads
// after every show and failed load, completion states turned into ShowResult, and the banner
// shown once the network is up and it has loaded. Leans on adsdk::Secondary of the current
// world; the network calls back on the main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/ads/ShowResult.h"
#include "platform/adsdk/SecondaryAds.h"
#include "platform/engine/scene/Routine.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace app::Ads {

// One instance per world (the app has one world), made at first use and kept until the world
// goes; the network holds it only weakly, so a late answer after that is dropped. The static
// operations act on the current world's instance; with no world they log and do nothing.
class SecondaryAdsWrapper : public adsdk::LoadListener,
                            public adsdk::ShowListener,
                            public std::enable_shared_from_this<SecondaryAdsWrapper> {
 public:
  explicit SecondaryAdsWrapper(engine::World& world) : world_(world) {}

  static bool IsReady(const std::string& placementId);
  static void Load(const std::string& placementId);
  // `action` may be empty; only the most recent Show is answered.
  static void Show(const std::string& placementId, std::function<void(ShowResult)> action);
  // The banner routine runs on `mono` and ends with it.
  static void ShowBanner(engine::Component& mono);
  static void HideBanner(engine::Component& mono);

  // The current world's instance; null when there is no world.
  static std::shared_ptr<SecondaryAdsWrapper> inst();
  static constexpr const char* kBannerRoutine = "WaitUntilBannerLoad";

  void OnAdLoaded(const std::string& placementId) override;
  void OnAdFailedToLoad(const std::string& placementId, adsdk::LoadError error, const std::string& message) override;
  void OnAdShowFailure(const std::string& placementId, adsdk::ShowError error, const std::string& message) override;
  void OnAdShowStart(const std::string& placementId) override;
  void OnAdShowClick(const std::string& placementId) override;
  void OnAdShowComplete(const std::string& placementId, adsdk::ShowCompletionState state) override;

 private:
  using Completion = std::function<void(const std::string& placementId, adsdk::ShowCompletionState state)>;

  bool IsReadyHere(const std::string& placementId) const;
  void LoadHere(const std::string& placementId);
  void ShowHere(const std::string& placementId, std::function<void(ShowResult)> action);
  static engine::Routine WaitUntilBannerLoad(engine::World* world);

  engine::World& world_;
  std::map<std::string, bool> readyUnitAds;
  Completion callBackShowCompletion;
};

}  // namespace app::Ads
