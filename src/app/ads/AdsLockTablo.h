// A cover over an element of a screen that goes for good once the user has watched a rewarded
// advert for it; the flag lives in the settings store under "lock_" + nameLock. Leans on
// UxAdsPopup for the offer and AdsController for the interstitial cooldown.
#pragma once

#include <string>

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/ButtonWidget.h"

namespace app::Ads {

class AdsLockTablo : public engine::Component {
 public:
  std::string nameLock;
  // The button that opens the offer; the first active one on the object or its children
  // when not set.
  engine::Ref<engine::ButtonWidget> btnLock;

  // The key of the persisted flag: 1 is unlocked, anything else (or none) locked.
  std::string LockKey() const { return "lock_" + nameLock; }
  // Stores the unlocked flag and removes the cover.
  void OnLock();

  void Describe(engine::Inspector& out) const override;
  bool NeedsFrames() const override { return false; }

 protected:
  void OnStart() override;

 private:
  engine::Connection click_;
};

}  // namespace app::Ads
