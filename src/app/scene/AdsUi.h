// Builders for the purchase UI that scenes place: the rewarded-ad popup with its toast, lock
// buttons with their lock and price marks, and ad-lock covers. Everything they make is owned
// by the world; the references they return are valid while the objects live.
#pragma once

#include <string>

#include "app/ads/AdsLockTablo.h"
#include "app/ads/UxAdsPopup.h"
#include "app/ui/UxButtonLock.h"
#include "app/ui/UxToast.h"
#include "platform/engine/scene/World.h"

namespace app::ui {

// The popup on a canvas of its own above the scene's (a higher `sortingOrder` than any screen),
// built inactive: a dimmed backdrop that takes every tap, a panel with the offer's icon, the
// message and localised "No" and "Yes" buttons bound to BtnNo and BtnYes. Build one per scene.
Ads::UxAdsPopup& BuildAdsPopup(engine::World& world, int sortingOrder = 100);

// A toast near the top of the screen, above the popup's canvas, for the popup's messages (and
// anyone's). A scene that has a toast already needs none: UxToast::Show takes the first.
UxToast& BuildToast(engine::World& world, int sortingOrder = 110);

struct LockButtonLayout {
  std::string name;  // the button's nameObject
  int id = 0;
  UxButtonLock::TypeButtonLock type = UxButtonLock::TypeButtonLock::openOne;
  int typeNum = 0;
  std::string idText;  // empty: the numeric key (choose or 0, typeNum, id)
  engine::Vec2 position;
  engine::Vec2 size{300, 300};
  engine::Vec2 anchor{0.5f, 0.5f};
};

// A lock button under `parent`: a rounded face, an empty "content" child (stretched over the
// face) for the item's picture or label, a veil with the lock and an advert badge shown while
// the item is locked for an advert, and a price tag with a coin and the cost shown while it is
// locked for coins. Marks draw above the content.
UxButtonLock& BuildLockButton(engine::SceneObject& parent, const LockButtonLayout& layout);

// An ad-lock cover under `parent` at `position`, `size` big: a dark veil over what lies
// beneath, with a lock and a "watch an advert" badge; a tap on it offers the advert.
Ads::AdsLockTablo& BuildAdLockCover(engine::SceneObject& parent, std::string nameLock, engine::Vec2 position,
                                    engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f});

}  // namespace app::ui
