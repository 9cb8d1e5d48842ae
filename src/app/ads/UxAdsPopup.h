// The modal popup through which the user accepts an offer: coins for an advert, an element
// opened by an advert, or a purchase with coins. It pauses the game while open and announces
// success on eventOk; the caller grants what was offered.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Subject.h"

namespace app::Ads {

class UxAdsPopup : public engine::Component {
 public:
  // Opens the first popup of a loaded scene (inactive ones included) in mode `num`:
  // 0 coins for an advert, 1 not enough coins, 2 buy with coins, 3 open by an advert.
  static void Init(int num, int reward, int cost, int coin);
  // True when the offer succeeded; callers take one value and add that subscription to disPopup.
  static rx::Subject<bool>& eventOk();
  // Every subscription made for the current opening; cleared at each opening.
  static rx::CompositeDisposable& disPopup();
  static bool isOpen();

  void init(int num, int reward, int cost, int coin);
  void BtnYes();
  void BtnNo();
};

}  // namespace app::Ads
