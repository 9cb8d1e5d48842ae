// The one component that owns the app's advertising: both networks' start, the banner with
// its fallback, interstitials behind a cooldown, rewarded adverts for the popup. One instance
// lives for the whole run and survives scene loads. Leans on adsdk::Primary of its world and
// on SecondaryAdsWrapper. The primary network may answer on any thread: its handlers only
// store a pending answer, which the controller's routines act on in the frame loop.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/ads/ShowResult.h"
#include "platform/adsdk/PrimaryAds.h"
#include "platform/adsdk/SecondaryAds.h"
#include "platform/engine/scene/Component.h"

namespace engine {
class World;
}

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

  static inline const std::string BANNER_PLACEMENT = "Android_Banner";
  static inline const std::string VIDEO_PLACEMENT = "Android_Interstitial";
  static inline const std::string REWARDED_VIDEO_PLACEMENT = "Android_Rewarded";
  // The global time scale saved when the app lost the focus.
  static inline float timeScaleSave = 1;

  // Build settings, set by whoever places the controller (AddAdsController) before its first
  // frame. An empty one is logged as an error at start; the network then has nothing to serve.
  std::string bannerId;
  std::string interId;
  std::string rewardId;
  std::string secondaryAdsId;
  float timeoutAds = 20;             // interstitial cooldown, game seconds
  float delayAfterRewardAds = 20;    // cooldown after a rewarded advert, game seconds
  float primaryBannerWaitTime = 20;  // real seconds before the secondary banner takes over
  float firstDelayNoShowAds = 20;    // ad-free game seconds of the very first launch

  void RequestBanner();
  void ShowSecondaryBanner();
  void HidePrimaryBanner();
  void RemoveBanner();

  // The secondary network's initialisation answers.
  void OnInitializationComplete();
  void OnInitializationFailed(adsdk::InitializationError error, const std::string& message);

  // For tests and the inspector.
  bool IsFirstLaunch() const { return isFirstLaunch; }
  bool IsTimeout() const { return timeout; }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnFocusChanged(bool hasFocus) override;
  void Describe(engine::Inspector& out) const override;

 private:
  enum class BannerAnswer { None, Loaded, Failed };
  // A rewarded answer waiting for the frame loop: `result` for `target`, or for the shown
  // advert's `callback` when `target` is empty.
  struct RewardEvent {
    ShowResult result;
    std::function<void(ShowResult)> target;
  };
  // Written by the primary network's handlers from any thread; shared with them, so an answer
  // that comes after the controller is gone lands here and harms nobody.
  struct Pending {
    std::atomic<BannerAnswer> bannerEvent{BannerAnswer::None};
    std::atomic<bool> interstitialClosed{false};
    std::mutex mutex;
    std::optional<RewardEvent> rewardEvent;  // under mutex
  };
  class InitListener;

  static bool IsRuDevice(engine::World& world);
  bool IsRu() { return IsRuDevice(GetWorld()); }
  void Show();
  void ShowRewardInternal(std::function<void(ShowResult)> cb);
  void RequestInterstitial();
  void RequestRewardedAd();
  void RequestRewardBasedVideo();
  void HandleAdClosed();
  void PrimaryBannerLoaded();
  void PrimaryBannerFailedToLoad();
  void LogBuildValues() const;
  std::optional<RewardEvent> TakeRewardEvent();

  engine::Routine TimeoutRoutine();
  engine::Routine DelayAfterRewardShow();
  engine::Routine CrtDelayFirstLaunch();
  engine::Routine PrimaryBannerLoadTimeoutRoutine();
  engine::Routine DispatchBannerEvent();
  engine::Routine ShowBannerWhenReady();
  engine::Routine DispatchRewardEvent();
  engine::Routine DispatchInterstitialClosed();

  bool isFirstLaunch = true;
  bool timeout = true;
  bool isDuplicate_ = false;
  bool startedUp_ = false;
  bool primaryHiddenByFallback_ = false;
  std::unique_ptr<adsdk::PrimaryInterstitial> interstitial;
  std::unique_ptr<adsdk::PrimaryBanner> bannerView;
  std::unique_ptr<adsdk::PrimaryRewarded> rewardedAd;
  std::function<void(ShowResult)> callback;
  std::function<void()> primaryBannerTimeOut;
  std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
  std::shared_ptr<InitListener> initListener_;
};

// Places a controller with the world's build settings (ad unit ids, game id) on an object of
// its own in the active scene; it then survives scene loads. Answers the living controller:
// where one already lives, the new one destroys its object at once.
AdsController& AddAdsController(engine::World& world);

}  // namespace app::Ads
