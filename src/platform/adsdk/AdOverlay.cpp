// The overlay's canvas, its banners and its one full-screen advert with the focus it holds.
#include "platform/adsdk/AdOverlay.h"

#include "platform/adsdk/AdsEnvironment.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace adsdk {

// Turns requests for adverts into objects on one canvas in the persistent scene. Open only stores
// a full-screen request; the Early frame hook builds it, attaches an AdPlayer and takes the focus.
// The player reports its end through Dismissed or Lost, which clear showing_ and give the focus
// back, so the next request can be accepted. Banners take no part in that: each network has a slot
// whose object is reused until the language changes.
BannerPlace PlaceOf(AdPosition position) {
  return {{0.5f, position == AdPosition::Top ? 1.f : 0.f}, kPrimaryBannerWidth};
}

BannerPlace PlaceOf(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft: return {{0, 1}, kSecondaryBannerWidth};
    case BannerPosition::TopCenter: return {{0.5f, 1}, kSecondaryBannerWidth};
    case BannerPosition::TopRight: return {{1, 1}, kSecondaryBannerWidth};
    case BannerPosition::BottomLeft: return {{0, 0}, kSecondaryBannerWidth};
    case BannerPosition::BottomCenter: return {{0.5f, 0}, kSecondaryBannerWidth};
    case BannerPosition::BottomRight: return {{1, 0}, kSecondaryBannerWidth};
    case BannerPosition::Center: return {{0.5f, 0.5f}, kSecondaryBannerWidth};
  }
  // Reached only by a value outside the enumerators, which lands at the bottom centre.
  return {{0.5f, 0}, kSecondaryBannerWidth};
}

AdOverlay::AdOverlay(engine::World& world) : world_(world) {
  hook_ = world_.AddFrameHook(engine::FramePhase::Early, [this] { EarlyFrame(); });
  // An advert about to open needs the next frame.
  wake_ = world_.AddWakeSource([this](double& at) {
    if (pending_) at = world_.GetClock().realtime;
  });
}

AdOverlay::~AdOverlay() = default;

AdOverlay& AdOverlay::Of(engine::World& world) { return world.Service<AdOverlay>(); }

engine::SceneObject& AdOverlay::Canvas() {
  // The reference can come back empty, in which case a new canvas is made and remembered.
  if (engine::SceneObject* c = canvas_.Get()) return *c;
  engine::SceneObject& root = world_.CreateRoot("AdsOverlay", &world_.PersistentScene());
  root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
  canvas_ = &root;
  return root;
}

void AdOverlay::Open(FullScreen show) {
  if (FullScreenBusy()) {
    engine::Log::Warning("ads: " + show.holder + " refused: a full-screen advert is already showing");
    return;
  }
  pending_ = std::move(show);
}

void AdOverlay::EarlyFrame() {
  if (pending_ && !showing_) OpenNow();
  if (AdPlayer* player = player_.Get()) {
    // The keys of this frame are the advert's: the back key closes it when it may be closed,
    // and nothing below hears any of them.
    engine::Input& input = engine::Input::Of(world_);
    // The result is ignored: an interstitial still counting down answers false, and its key is
    // swallowed all the same. A successful Back runs Dismissed, which destroys the player's root,
    // so player must not be used after this line.
    if (input.BackPressedThisFrame()) player->Back();
    input.SwallowKeys();
  }
}

void AdOverlay::OpenNow() {
  FullScreen show = std::move(*pending_);
  // A moved-from optional still holds a value. Without the reset FullScreenBusy would stay true
  // and the emptied request would be opened again later.
  pending_.reset();
  const AdsEnvironment& env = AdsEnvironment::Of(world_);
  const bool russian = env.Russian();
  AdPlayer::Setup setup;
  setup.kind = show.kind;
  setup.russian = russian;
  setup.closeSeconds = env.Config().interstitialCloseSeconds;
  setup.rewardSeconds = env.Config().rewardedSeconds;
  engine::SceneObject& canvas = Canvas();
  // Only the chosen branch is evaluated, so nextFinish_ advances for interstitials alone.
  engine::SceneObject& root =
      show.kind == AdKind::Rewarded
          ? BuildRewarded(canvas, show.network, russian, setup.parts)
          : BuildInterstitial(canvas, show.network, russian, nextFinish_++ % kFinishCount, setup.parts);
  root.SetAsLastSibling();
  auto& player = root.AddComponent<AdPlayer>();
  setup.onClicked = show.onClicked;
  setup.onEarned = show.onEarned;
  setup.onDismissed = [this](bool completed) { Dismissed(completed); };
  setup.onLost = [this] { Lost(); };
  player_ = &player;
  // Filled before Play, because Dismissed dereferences showing_. The click and reward callbacks
  // are copied above since show is emptied here.
  showing_ = std::move(show);
  player.Play(std::move(setup));
  engine::Log::Info("ads: " + showing_->holder + " on screen");
  hold_ = device::Focus::Of(world_).Take(showing_->holder);
  if (showing_ && showing_->onOpened) showing_->onOpened();
}

void AdOverlay::Dismissed(bool completed) {
  // Taken out and cleared first, so an onClosed that opens another advert finds FullScreenBusy
  // false.
  FullScreen show = std::move(*showing_);
  showing_.reset();
  if (AdPlayer* player = player_.Get()) {
    engine::SceneObject& root = player->Owner();
    root.SetActive(false);
    // The player cleared playing_ before calling here, so its OnDestroy returns early and Lost
    // does not follow an ordinary close.
    root.Destroy();
  }
  player_.Reset();
  engine::Log::Info("ads: " + show.holder + (completed ? " closed at its end" : " skipped"));
  hold_.Release();
  if (show.onClosed) show.onClosed(completed);
}

void AdOverlay::Lost() {
  // Taken away without a close (its objects destroyed, or the world ending): the network
  // hears nothing; only the focus comes back.
  showing_.reset();
  player_.Reset();
  hold_.Release();
}

void AdOverlay::ShowBanner(Network network, BannerPlace place) {
  BannerSlot& slot = Slot(network);
  const bool russian = AdsEnvironment::Of(world_).Russian();
  engine::SceneObject* banner = slot.object.Get();
  // The language is fixed when a banner is built, so a change of language means building it anew.
  if (banner && slot.russian != russian) {
    banner->Destroy();
    banner = nullptr;
  }
  if (!banner) {
    banner = &BuildBanner(Canvas(), network, russian);
    banner->SetAsFirstSibling();  // under a full-screen advert
    slot.object = banner;
    slot.russian = russian;
    slot.shown = false;
    slot.place = {};
  }
  // The shown test matters for a new banner: a primary one at the bottom equals the default place,
  // {0.5, 0} and 1080 wide, and would otherwise never be laid out.
  if (!(slot.place == place) || !slot.shown) {
    auto* rt = banner->GetComponent<engine::RectTransform>();
    // Equal anchors and pivot with a zero offset pin one point to its counterpart: {1, 1} puts the
    // banner's top right corner on the canvas's.
    rt->anchorMin = rt->anchorMax = rt->pivot = place.anchor;
    rt->sizeDelta.x = place.width;
    rt->SetAnchoredPosition({0, 0});
    slot.place = place;
  }
  if (!slot.shown) engine::Log::Info("ads: the " + std::string(Name(network)) + " network's banner shows");
  slot.shown = true;
  banner->SetActive(true);
}

void AdOverlay::HideBanner(Network network) {
  BannerSlot& slot = Slot(network);
  // Hiding a banner that is not shown neither builds nor logs anything.
  if (!slot.shown) return;
  slot.shown = false;
  if (engine::SceneObject* banner = slot.object.Get()) banner->SetActive(false);
  engine::Log::Info("ads: the " + std::string(Name(network)) + " network's banner is hidden");
}

bool AdOverlay::BannerShown(Network network) const {
  const BannerSlot& slot = Slot(network);
  // Also false when the banner's own flag is set but something above it, such as the canvas, is
  // inactive.
  return slot.shown && slot.object.Get() && slot.object.Get()->ActiveInHierarchy();
}

engine::SceneObject* AdOverlay::Banner(Network network) const { return Slot(network).object.Get(); }

}  // namespace adsdk
