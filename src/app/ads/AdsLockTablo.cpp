// The ad lock's start (gone at once when already unlocked) and its offer.
#include "app/ads/AdsLockTablo.h"

#include "app/ads/AdsController.h"
#include "app/ads/UxAdsPopup.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app::Ads {

void AdsLockTablo::OnStart() {
  engine::World& world = GetWorld();
  if (world.Store().GetInt(LockKey(), 0) == 1) {
    Owner().SetActive(false);  // not drawn even once
    world.Destroy(Owner());
    return;
  }
  if (!btnLock) btnLock = Owner().GetComponentInChildren<engine::ButtonWidget>(false);
  if (!btnLock) {
    engine::Log::Error("У замка <b>" + nameLock + "</b> нет кнопки");
    return;
  }
  click_ = btnLock->OnClick().Connect([this, &world] {
    UxAdsPopup::Init(3, 0, 0, 0);
    engine::Ref<AdsLockTablo> self(this);
    const std::string key = LockKey();
    UxAdsPopup::eventOk()
        .First()
        .Subscribe([self, key, &world](bool) {
          // The advert was watched: the element opens even if its cover went meanwhile.
          if (AdsLockTablo* cover = self.Get())
            cover->OnLock();
          else
            world.Store().SetInt(key, 1);
          if (AdsController* ads = AdsController::instance()) ads->RestartTimerInterstitialAd();
        })
        .AddTo(UxAdsPopup::disPopup());
  });
}

void AdsLockTablo::OnLock() {
  engine::World& world = GetWorld();
  world.Store().SetInt(LockKey(), 1);
  world.Destroy(Owner());
}

void AdsLockTablo::Describe(engine::Inspector& out) const {
  out.Add("nameLock", nameLock);
  out.Add("unlocked", GetWorld().Store().GetInt(LockKey(), 0) == 1);
}

}  // namespace app::Ads
