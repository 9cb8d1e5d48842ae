// Plays one full-screen advert on the root AdOverlay built for it: the interstitial's close
// control appears once its wait has run (a ring fills round the seconds left); the rewarded
// advert counts down, fills its progress bar and earns its reward at the end, and can be
// skipped before. Time is the clock's realtime, since the game is paused under the advert.
// Asks for frames only while something counts. Leans on HouseAdverts' parts.
#pragma once

#include <functional>

#include "platform/adsdk/AdsConfig.h"
#include "platform/adsdk/HouseAdverts.h"
#include "platform/engine/core/Signal.h"
#include "platform/engine/scene/Component.h"

namespace adsdk {

class AdPlayer : public engine::Component {
 public:
  struct Setup {
    AdKind kind = AdKind::Interstitial;  // Interstitial or Rewarded
    bool russian = false;
    float closeSeconds = 5;    // interstitial: until the close control appears
    float rewardSeconds = 15;  // rewarded: until the reward is earned
    FullScreenParts parts;
    std::function<void()> onClicked;  // the call to action
    std::function<void()> onEarned;   // rewarded: once, as the countdown ends
    // The user closed it (the close or skip control, or the back key); completed: the
    // interstitial, or a rewarded advert watched to its end.
    std::function<void(bool completed)> onDismissed;
    // It went without being closed (its object was destroyed): nothing more is heard of it.
    std::function<void()> onLost;
  };

  // Starts the advert's clock now.
  void Play(Setup setup);
  // The phone's back key: closes or skips as the control on screen would; false while the
  // advert cannot be closed yet.
  bool Back();
  bool CloseAvailable() const;
  bool Earned() const { return earned_; }
  // Real seconds since Play.
  double Elapsed() const;

  bool NeedsFrames() const override;
  void Describe(engine::Inspector& out) const override;

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void Dismiss();

  Setup setup_;
  double startedAt_ = 0;
  bool playing_ = false;
  bool closeShown_ = false;
  bool earned_ = false;
  int shownSeconds_ = -1;
  engine::Connection closeClick_, actionClick_;
};

}  // namespace adsdk
