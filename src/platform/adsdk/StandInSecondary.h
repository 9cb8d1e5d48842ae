// The secondary ad network's stand-in: initialisation with a game id, placements loaded and
// shown through weakly held listeners, and a banner card. Everything it answers comes from a
// frame hook of the world (FramePhase::Early), on the main thread, after the latency the
// config gives (frames in a deterministic run), never inside the call that asked. Its fill,
// silences and failures are drawn from the AdsEnvironment when each request is made. One per
// world (a world service, made by adsdk::Secondary); answers still owed go with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/adsdk/AdsEnvironment.h"
#include "platform/adsdk/SecondaryAds.h"
#include "platform/engine/core/Signal.h"

namespace engine {
class World;
}

namespace adsdk {

class AdOverlay;

class StandInSecondary final : public SecondarySdk {
 public:
  explicit StandInSecondary(engine::World& world);
  ~StandInSecondary() override;
  StandInSecondary(const StandInSecondary&) = delete;
  StandInSecondary& operator=(const StandInSecondary&) = delete;

  void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<InitializationListener> listener) override;
  bool IsInitialized() const override { return init_ == Init::Done; }
  void Load(const std::string& placementId, std::weak_ptr<LoadListener> listener) override;
  void Show(const std::string& placementId, std::weak_ptr<ShowListener> listener) override;

  void SetBannerPosition(BannerPosition position) override;
  void LoadBanner(const std::string& placementId, std::function<void()> onLoaded,
                  std::function<void(const std::string& message)> onError) override;
  bool IsBannerLoaded() const override { return bannerLoaded_; }
  void ShowBanner(const std::string& placementId) override;
  void HideBanner(bool destroy) override;

  // Answers still owed (for tests).
  std::size_t Pending() const { return events_.size(); }
  bool IsReady(const std::string& placementId) const { return ready_.contains(placementId); }

 private:
  enum class Init { NotStarted, Pending, Done, Failed };
  struct Event {
    AdsEnvironment::Moment due;
    std::uint64_t order = 0;
    std::function<void()> deliver;
  };
  // Runs `deliver` from the frame hook once `seconds` have passed (the next frame at the earliest).
  void Later(float seconds, std::function<void()> deliver);
  void EarlyFrame();
  // The kind a placement serves; none for an empty or unknown one.
  std::optional<AdKind> KindOf(const std::string& placementId) const;
  float LoadSeconds(const std::string& placementId) const;
  void StartLoad(const std::string& placementId, std::weak_ptr<LoadListener> listener);
  void FailLoad(const std::string& placementId, std::weak_ptr<LoadListener> listener, LoadError error,
                std::string message);
  void InitializationAnswered(bool ok, InitializationError error, const std::string& message);

  engine::World& world_;
  AdsEnvironment& env_;
  AdOverlay& overlay_;
  // Read by the overlay's callbacks, which may in principle outlive this network.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // expires with this network

  Init init_ = Init::NotStarted;
  std::uint64_t initGeneration_ = 0;
  std::vector<std::weak_ptr<InitializationListener>> initListeners_;
  struct WaitingLoad {
    std::string placementId;
    std::weak_ptr<LoadListener> listener;
  };
  std::vector<WaitingLoad> waitingLoads_;  // asked for before the initialisation answered
  std::set<std::string, std::less<>> ready_;

  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  std::string bannerPlacement_;
  bool bannerLoaded_ = false;
  bool bannerShown_ = false;
  std::uint64_t bannerGeneration_ = 0;  // a new load or a destroy drops the answer owed

  std::vector<Event> events_;
  std::uint64_t nextOrder_ = 0;
  engine::Connection hook_, wake_;
};

}  // namespace adsdk
