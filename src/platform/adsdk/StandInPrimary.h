// The primary ad network's stand-in: banner views, interstitials and rewarded adverts. Every
// event (loaded, failed to load, earned reward, closed) is raised on the network's own thread
// (AdWorker) after the latency the config gives, as a real SDK's are: in a real-time run when
// it falls due on the steady clock; in a deterministic run the world's frame hook hands the
// events due in that frame to the thread and waits until they have run. Fill, silences and
// show failures are drawn from the AdsEnvironment on the main thread when each request is made.
// One per world (a world service, made by adsdk::Primary); its thread stops with it. The ad
// objects it makes may outlive it, and then do nothing.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/adsdk/PrimaryAds.h"

namespace engine {
class World;
}

namespace adsdk {

class StandInPrimary final : public PrimarySdk {
 public:
  explicit StandInPrimary(engine::World& world);
  ~StandInPrimary() override;
  StandInPrimary(const StandInPrimary&) = delete;
  StandInPrimary& operator=(const StandInPrimary&) = delete;

  std::unique_ptr<PrimaryBanner> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
  std::unique_ptr<PrimaryInterstitial> CreateInterstitial(const std::string& adUnitId) override;
  std::unique_ptr<PrimaryRewarded> CreateRewarded(const std::string& adUnitId) override;

  // Events still owed, queued or running (for tests).
  std::size_t Pending() const;
  // The thread events are raised on, once the first was queued.
  std::thread::id EventThread() const;

  struct Network;

 private:
  std::shared_ptr<Network> network_;
};

}  // namespace adsdk
