// Scripted fakes of both ad networks for tests: the test decides when each answer comes, and
// every call the app makes is recorded. Provide them through the world's platform:
//   auto primary = std::make_shared<adsdk::test::FakePrimarySdk>();
//   engine::World world{adsdk::test::WithAds({}, primary, secondary)};
// The primary's answers can come from a real worker thread (FakeWorker), as a network's do.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/PrimaryAds.h"
#include "platform/adsdk/SecondaryAds.h"
#include "platform/engine/scene/Platform.h"

namespace adsdk::test {

// A thread of its own that runs posted work in order.
class FakeWorker {
 public:
  FakeWorker();
  ~FakeWorker();  // runs what is left, then joins
  FakeWorker(const FakeWorker&) = delete;
  FakeWorker& operator=(const FakeWorker&) = delete;

  void Post(std::function<void()> work);
  // Blocks until everything posted so far has run.
  void Flush();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

enum class PrimaryKind { Banner, Interstitial, Rewarded };

// One ad object the app created, as the network sees it: the calls made on it and the answers
// the test gives. Shared by the object the app holds and the fake SDK's record, so it outlives
// the app's object. Thread-safe: answers may come from any thread; a handler never runs once
// the object is destroyed or the handler cleared, nor while Destroy is under way.
class FakePrimaryAd {
 public:
  FakePrimaryAd(PrimaryKind k, std::string id, AdSize s = AdSize::SmartBanner, AdPosition p = AdPosition::Bottom)
      : kind(k), adUnitId(std::move(id)), size(s), position(p) {}

  const PrimaryKind kind;
  const std::string adUnitId;
  const AdSize size;
  const AdPosition position;

  // ---- what the app did ----
  int Loads() const;
  int Shows() const;
  int Hides() const;
  bool Destroyed() const;
  bool Visible() const;  // banners: shown (and not hidden) since creation
  bool Loaded() const;   // what IsLoaded answers

  // ---- answers; each returns whether a handler of the app ran ----
  // Banners raise their loaded event; interstitials and rewarded ones just report loaded.
  bool FinishLoad();
  bool FailLoad(const std::string& message = "No fill");
  bool EarnReward(const Reward& reward = {"coins", 1});
  bool Close();
  // Sets the loaded flag without any event.
  void SetLoaded(bool loaded);

  // ---- the app's side (the ad object forwards here) ----
  void SetOnLoaded(std::function<void()> h);
  void SetOnFailedToLoad(std::function<void(const std::string&)> h);
  void SetOnEarnedReward(std::function<void(const Reward&)> h);
  void SetOnClosed(std::function<void()> h);
  void LoadAd();
  void Show();
  void Hide();
  void Destroy();
  bool IsLoaded() const { return Loaded(); }

 private:
  // Runs `h` under the lock, so Destroy waits for a handler that is running.
  template <class H, class... A>
  bool Fire(const H& h, A&&... args);

  mutable std::recursive_mutex mutex_;
  int loads_ = 0, shows_ = 0, hides_ = 0;
  bool destroyed_ = false, visible_ = false, loaded_ = false;
  std::function<void()> onLoaded_, onClosed_;
  std::function<void(const std::string&)> onFailed_;
  std::function<void(const Reward&)> onEarned_;
};

class FakePrimarySdk : public PrimarySdk {
 public:
  std::unique_ptr<PrimaryBanner> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
  std::unique_ptr<PrimaryInterstitial> CreateInterstitial(const std::string& adUnitId) override;
  std::unique_ptr<PrimaryRewarded> CreateRewarded(const std::string& adUnitId) override;

  // Every object created, in order; null when none of that kind was.
  std::vector<std::shared_ptr<FakePrimaryAd>> Created(PrimaryKind kind) const;
  std::shared_ptr<FakePrimaryAd> Last(PrimaryKind kind) const;
  std::shared_ptr<FakePrimaryAd> Banner() const { return Last(PrimaryKind::Banner); }
  std::shared_ptr<FakePrimaryAd> Interstitial() const { return Last(PrimaryKind::Interstitial); }
  std::shared_ptr<FakePrimaryAd> Rewarded() const { return Last(PrimaryKind::Rewarded); }

  // For answers from another thread: worker().Post([ad] { ad->EarnReward(); }).
  FakeWorker& worker();

 private:
  std::shared_ptr<FakePrimaryAd> Add(std::shared_ptr<FakePrimaryAd> ad);

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<FakePrimaryAd>> created_;
  std::unique_ptr<FakeWorker> worker_;  // last: joins before the records go
};

// The secondary network: main thread only, as the real one. Listeners are held weakly; an
// answer to one that is gone reaches nobody (the answer methods then return false).
class FakeSecondarySdk : public SecondarySdk {
 public:
  void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<InitializationListener> listener) override;
  bool IsInitialized() const override { return initialized; }
  void Load(const std::string& placementId, std::weak_ptr<LoadListener> listener) override;
  void Show(const std::string& placementId, std::weak_ptr<ShowListener> listener) override;
  void SetBannerPosition(BannerPosition position) override { bannerPositions.push_back(position); }
  void LoadBanner(const std::string& placementId, std::function<void()> onLoaded,
                  std::function<void(const std::string&)> onError) override;
  bool IsBannerLoaded() const override { return bannerLoaded; }
  void ShowBanner(const std::string& placementId) override;
  void HideBanner(bool destroy) override;

  // ---- what the app did ----
  std::vector<std::string> initGameIds;
  std::vector<bool> initTestModes;
  std::vector<std::string> loads;  // placement ids, in order
  std::vector<std::string> shows;
  std::vector<BannerPosition> bannerPositions;
  std::vector<std::string> bannerLoads;
  std::vector<std::string> bannerShows;
  std::vector<bool> bannerHides;  // each HideBanner's destroy flag
  bool bannerVisible = false;

  // ---- state the app reads; tests may set it directly ----
  bool initialized = false;
  bool bannerLoaded = false;

  // ---- answers ----
  bool CompleteInit();
  bool FailInit(InitializationError error, const std::string& message);
  bool AnswerLoaded(const std::string& placementId);
  bool FailLoad(const std::string& placementId, LoadError error, const std::string& message);
  bool StartShow(const std::string& placementId);
  bool ClickShow(const std::string& placementId);
  bool CompleteShow(const std::string& placementId, ShowCompletionState state);
  bool FailShow(const std::string& placementId, ShowError error, const std::string& message);
  // Sets bannerLoaded and calls the latest LoadBanner's onLoaded; false when none is waiting.
  bool FinishBannerLoad();
  bool FailBannerLoad(const std::string& message);
  // Whether the listener of the latest Initialize, or the latest Load or Show of a placement,
  // is still alive.
  bool InitListenerAlive() const { return !initListener_.expired(); }
  bool LoadListenerAlive(const std::string& placementId) const;

 private:
  std::weak_ptr<InitializationListener> initListener_;
  std::map<std::string, std::weak_ptr<LoadListener>> loadListeners_;
  std::map<std::string, std::weak_ptr<ShowListener>> showListeners_;
  std::function<void()> bannerOnLoaded_;
  std::function<void(const std::string&)> bannerOnError_;
};

// `platform` with the fakes given (either may be null) as the world's two networks.
engine::Platform WithAds(engine::Platform platform, std::shared_ptr<FakePrimarySdk> primary,
                         std::shared_ptr<FakeSecondarySdk> secondary);

}  // namespace adsdk::test
