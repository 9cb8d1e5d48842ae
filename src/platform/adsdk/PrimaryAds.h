// The primary ad network's SDK: banner view, interstitial and rewarded advert. Its events come
// from a worker thread of its own, after a latency, as a real network's do: a handler may run
// on any thread and must only hand work on (store a pending action, post to the main thread).
// Every other call is made on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace adsdk {

// Built fresh, with no options, for every load.
struct AdRequest {};

enum class AdSize { SmartBanner };  // full width
enum class AdPosition { Bottom, Top };

// Handlers are set and cleared on the main thread, at any time; a cleared handler is never
// called afterwards. Once an ad object is destroyed (Destroy, or its destructor) none of its
// handlers runs again: a late answer of the network is dropped.
class PrimaryBanner {
 public:
  virtual ~PrimaryBanner() = default;
  virtual void SetOnLoaded(std::function<void()> handler) = 0;
  virtual void SetOnFailedToLoad(std::function<void(const std::string& message)> handler) = 0;
  virtual void LoadAd(AdRequest request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

class PrimaryInterstitial {
 public:
  virtual ~PrimaryInterstitial() = default;
  virtual bool IsLoaded() const = 0;
  virtual void SetOnClosed(std::function<void()> handler) = 0;
  virtual void LoadAd(AdRequest request) = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

struct Reward {
  std::string type;
  double amount = 0;
};

class PrimaryRewarded {
 public:
  virtual ~PrimaryRewarded() = default;
  virtual bool IsLoaded() const = 0;
  virtual void SetOnEarnedReward(std::function<void(const Reward& reward)> handler) = 0;
  virtual void SetOnClosed(std::function<void()> handler) = 0;
  virtual void LoadAd(AdRequest request) = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class PrimarySdk {
 public:
  virtual ~PrimarySdk() = default;
  virtual std::unique_ptr<PrimaryBanner> CreateBanner(const std::string& adUnitId, AdSize size,
                                                      AdPosition position) = 0;
  virtual std::unique_ptr<PrimaryInterstitial> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::unique_ptr<PrimaryRewarded> CreateRewarded(const std::string& adUnitId) = 0;
};

}  // namespace adsdk
