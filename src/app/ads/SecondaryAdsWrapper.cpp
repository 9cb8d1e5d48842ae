// Placements, their ready flags and show results, and the banner routine, over the secondary SDK.
#include "app/ads/SecondaryAdsWrapper.h"

#include <utility>

#include "app/ads/SdkText.h"
#include "platform/adsdk/Ads.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app::Ads {
namespace {

constexpr const char* kBannerPlacement = "Android_Banner";

// Where a world keeps its wrapper: made with the first use, gone with the world.
struct WrapperHome {
  // It must be made as a shared_ptr: LoadHere and ShowHere pass weak_from_this() to the network,
  // and without a shared owner that would be empty and no answer could come back.
  explicit WrapperHome(engine::World& world) : inst(std::make_shared<SecondaryAdsWrapper>(world)) {}
  std::shared_ptr<SecondaryAdsWrapper> inst;
};

void NoWorld(const char* operation) {
  engine::Log::Error(std::string("Нет мира для вторичной рекламы: <b>") + operation + "</b> не выполнен");
}

}  // namespace

// Tests for a world before asking for the current one. The caller's shared_ptr also keeps the
// wrapper alive until its call has returned.
std::shared_ptr<SecondaryAdsWrapper> SecondaryAdsWrapper::inst() {
  if (!engine::World::HasCurrent()) return nullptr;
  return engine::World::Current().Service<WrapperHome>().inst;
}

// Without a world this is simply false and, unlike Load and Show, logs nothing, so it can be asked
// at any time.
bool SecondaryAdsWrapper::IsReady(const std::string& placementId) {
  const auto self = inst();
  return self && self->IsReadyHere(placementId);
}

void SecondaryAdsWrapper::Load(const std::string& placementId) {
  // Returning the void call leaves the error below to the case without an instance.
  if (const auto self = inst()) return self->LoadHere(placementId);
  NoWorld("Load");
}

void SecondaryAdsWrapper::Show(const std::string& placementId, std::function<void(ShowResult)> action) {
  if (const auto self = inst()) return self->ShowHere(placementId, std::move(action));
  NoWorld("Show");
}

void SecondaryAdsWrapper::ShowBanner(engine::Component& mono) {
  // Started under a name, which is how HideBanner finds it again.
  mono.StartRoutine(kBannerRoutine, WaitUntilBannerLoad(&mono.GetWorld()));
}

void SecondaryAdsWrapper::HideBanner(engine::Component& mono) {
  // The routine is stopped before the banner is hidden; one still waiting would otherwise show the
  // banner after this call.
  mono.StopRoutine(kBannerRoutine);
  adsdk::Secondary(mono.GetWorld()).HideBanner(false);
}

bool SecondaryAdsWrapper::IsReadyHere(const std::string& placementId) const {
  // Looks up with find, so asking about a placement that was never loaded adds no entry and reads
  // as not ready.
  const auto it = readyUnitAds.find(placementId);
  return it != readyUnitAds.end() && it->second;
}

void SecondaryAdsWrapper::LoadHere(const std::string& placementId) {
  // Lowered before the request, so an OnAdLoaded that arrives during Load is not overwritten.
  readyUnitAds[placementId] = false;
  adsdk::Secondary(world_).Load(placementId, weak_from_this());
}

void SecondaryAdsWrapper::ShowHere(const std::string& placementId, std::function<void(ShowResult)> action) {
  // There is one slot for all placements, filled before the network is asked so that even an
  // immediate completion finds it. After Show of A and then of B, the completion of A meets B's
  // closure, the ids differ and nothing is called.
  callBackShowCompletion = [placementId, action = std::move(action)](const std::string& completedId,
                                                                     adsdk::ShowCompletionState state) {
    if (completedId != placementId || !action) return;
    switch (state) {
      case adsdk::ShowCompletionState::Skipped: action(ShowResult::Skipped); break;
      case adsdk::ShowCompletionState::Completed: action(ShowResult::Finished); break;
      case adsdk::ShowCompletionState::Unknown: action(ShowResult::Failed); break;
    }
  };
  adsdk::Secondary(world_).Show(placementId, weak_from_this());
}

void SecondaryAdsWrapper::OnAdLoaded(const std::string& placementId) { readyUnitAds[placementId] = true; }

void SecondaryAdsWrapper::OnAdFailedToLoad(const std::string& placementId, adsdk::LoadError error,
                                           const std::string& message) {
  engine::Log::Error(SdkText(adsdk::Name(error)) + " " + SdkText(message));
  LoadHere(placementId);
}

void SecondaryAdsWrapper::OnAdShowFailure(const std::string&, adsdk::ShowError error, const std::string& message) {
  engine::Log::Error(SdkText(adsdk::Name(error)) + " " + SdkText(message));
}

void SecondaryAdsWrapper::OnAdShowStart(const std::string&) {}

void SecondaryAdsWrapper::OnAdShowClick(const std::string&) {}

void SecondaryAdsWrapper::OnAdShowComplete(const std::string& placementId, adsdk::ShowCompletionState state) {
  // Copies: the action may Show again, replacing the slot, and the SDK's id may go with it.
  const std::string id = placementId;
  // The reload comes before the action, so the shown advert's flag is already down when the action
  // runs, and IsReady turns true again only with a new OnAdLoaded.
  LoadHere(id);
  if (const Completion completion = callBackShowCompletion) completion(id, state);
}

// Polls the network in two waits, first for its start and then for the banner. It is static and
// holds the world, not the wrapper, so it does not depend on an instance having been made.
engine::Routine SecondaryAdsWrapper::WaitUntilBannerLoad(engine::World* world) {
  auto initialized = [world] { return adsdk::Secondary(*world).IsInitialized(); };
  if (!initialized()) co_await engine::Until(initialized);
  adsdk::SecondarySdk& sdk = adsdk::Secondary(*world);
  sdk.SetBannerPosition(adsdk::BannerPosition::BottomCenter);
  // The success callback is empty because the wait below polls IsBannerLoaded instead.
  sdk.LoadBanner(
      kBannerPlacement, [] {},
      [](const std::string& message) { engine::Log::Error("Secondary ads banner error: " + SdkText(message)); });
  auto loaded = [world] { return adsdk::Secondary(*world).IsBannerLoaded(); };
  if (!loaded()) co_await engine::Until(loaded);
  adsdk::Secondary(*world).ShowBanner(kBannerPlacement);
}

}  // namespace app::Ads
