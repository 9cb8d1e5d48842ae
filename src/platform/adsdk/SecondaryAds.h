// The secondary ad network's SDK: initialisation, placements loaded and shown through
// listeners, and a banner. Every call and every callback happens on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace adsdk {

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowError {
  Unknown,
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError,
};
// How a show ended; Unknown when the SDK cannot tell.
enum class ShowCompletionState { Skipped, Completed, Unknown };
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// The enumerators' names as the SDK prints them ("NoFill"...).
std::string_view Name(InitializationError error);
std::string_view Name(LoadError error);
std::string_view Name(ShowError error);

class InitializationListener {
 public:
  virtual ~InitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
 public:
  virtual ~LoadListener() = default;
  virtual void OnAdLoaded(const std::string& placementId) = 0;
  virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class ShowListener {
 public:
  virtual ~ShowListener() = default;
  virtual void OnAdShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
  virtual void OnAdShowStart(const std::string& placementId) = 0;
  virtual void OnAdShowClick(const std::string& placementId) = 0;
  virtual void OnAdShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

// Listeners are held weakly: one that is gone by the time the network answers hears nothing.
class SecondarySdk {
 public:
  virtual ~SecondarySdk() = default;
  virtual void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<InitializationListener> listener) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Load(const std::string& placementId, std::weak_ptr<LoadListener> listener) = 0;
  virtual void Show(const std::string& placementId, std::weak_ptr<ShowListener> listener) = 0;

  virtual void SetBannerPosition(BannerPosition position) = 0;
  // onLoaded or onError follows on the main thread; both are dropped if the SDK goes first.
  virtual void LoadBanner(const std::string& placementId, std::function<void()> onLoaded,
                          std::function<void(const std::string& message)> onError) = 0;
  virtual bool IsBannerLoaded() const = 0;
  virtual void ShowBanner(const std::string& placementId) = 0;  // empty show options
  virtual void HideBanner(bool destroy) = 0;
};

}  // namespace adsdk
