// Where the stand-in networks put their adverts: one canvas in the persistent scene, sorted
// above everything, holding each network's banner and at most one full-screen advert. A
// full-screen advert takes the app's focus while it shows (device::Focus), swallows the
// pointer and the keys meant for the app below, and answers the back key as its close control
// would. One per world (a world service), main thread only; the world owns the objects.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/adsdk/AdLayout.h"
#include "platform/adsdk/AdPlayer.h"
#include "platform/adsdk/AdsConfig.h"
#include "platform/adsdk/HouseAdverts.h"
#include "platform/device/Focus.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Signal.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace adsdk {

class AdOverlay {
 public:
  // Above every canvas of the app.
  static constexpr int kSortingOrder = 32000;

  struct FullScreen {
    Network network = Network::Primary;
    AdKind kind = AdKind::Interstitial;  // Interstitial or Rewarded
    std::string holder;                  // who holds the focus meanwhile (the inspector, the log)
    std::function<void()> onOpened;      // on screen, the focus taken
    std::function<void()> onClicked;     // the call to action
    std::function<void()> onEarned;      // rewarded: the countdown ran to its end
    // The user closed it and the focus is back; completed: an interstitial, or a rewarded
    // advert watched to its end. Not called when the world goes first.
    std::function<void(bool completed)> onClosed;
  };

  explicit AdOverlay(engine::World& world);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;
  static AdOverlay& Of(engine::World& world);

  // A full-screen advert shows, or is about to: a second one is refused by its network.
  bool FullScreenBusy() const { return pending_.has_value() || showing_.has_value(); }
  bool FullScreenShowing() const { return showing_.has_value(); }
  // Puts `show` on screen at the start of the next frame, as a network's activity comes up.
  void Open(FullScreen show);
  // The advert on screen, or null.
  AdPlayer* Player() const { return player_.Get(); }

  // Each network's banner, built on first show in the system language; shown until hidden.
  void ShowBanner(Network network, BannerPlace place);
  void HideBanner(Network network);
  bool BannerShown(Network network) const;
  engine::SceneObject* Banner(Network network) const;

  // The overlay's canvas root, made on first use.
  engine::SceneObject& Canvas();

 private:
  struct BannerSlot {
    engine::Ref<engine::SceneObject> object;
    bool russian = false;
    bool shown = false;
    BannerPlace place;
  };

  void EarlyFrame();
  void OpenNow();
  void Dismissed(bool completed);
  void Lost();
  BannerSlot& Slot(Network network) { return banners_[network == Network::Primary ? 0 : 1]; }
  const BannerSlot& Slot(Network network) const { return banners_[network == Network::Primary ? 0 : 1]; }

  engine::World& world_;
  engine::Ref<engine::SceneObject> canvas_;
  std::optional<FullScreen> pending_;
  std::optional<FullScreen> showing_;
  engine::Ref<AdPlayer> player_;
  device::Focus::Hold hold_;
  BannerSlot banners_[2];
  int nextFinish_ = 2;  // the next interstitial's finish: brass first
  engine::Connection hook_, wake_;
};

}  // namespace adsdk
