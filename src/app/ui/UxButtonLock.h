// A button for a purchasable item: while the item is locked it shows a lock or a price, and a
// click offers the item through the rewarded-ad popup (buy for coins, earn coins by an
// advert, open by an advert) instead of passing on; a click on an open item is published on
// onClickLockButton. Leans on UxButton, Setting (prices, locks, coins) and UxAdsPopup.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/ui/UxButton.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"

namespace app {

// The streams belong to the current world and last as long as it does; a lock button pointer
// handed out by a stream is valid during the call.
class UxButtonLock : public UxButton {
 public:
  enum class TypeButtonLock {
    openOne = 0,        // locked per choice: the key's first number is Setting.choose
    openAllChoose = 1,  // one lock for all choices: the key's first number is 0
    // Keyed as openAllChoose; an advert-priced item never opens, each use needs an advert. The
    // marks are left as the scene sets them.
    openConstantly = 2,
  };

  // The lock mark, shown while the item is locked for an advert.
  engine::Ref<engine::Image> lockImage;
  // The price mark, shown while the item is locked for coins.
  engine::Ref<engine::SceneObject> coinObj;
  // Shows the cost in decimal.
  engine::Ref<engine::Text> costText;
  TypeButtonLock typeButton = TypeButtonLock::openOne;
  // The key's second number, the item's type; the third is the button's id.
  int typeNum = 0;
  // A text lock key; when empty, the numeric key is used.
  std::string idText;
  // Fixed at each activation: 0 free, above 0 coins, below 0 an advert.
  int cost = 0;
  int chooseNum = 0;
  // The view: 0 open, 1 locked for an advert, 2 locked for coins.
  rx::ReactiveProperty<int> numLock{0};

  static rx::Subject<UxButtonLock*>& onClickLockButton();
  // The nameObject of a lock button whose item was just bought for coins.
  static rx::Subject<std::string>& buyEvent();

  // `action` hears the clicks on open items of the lock buttons named `name` for as long as
  // the returned subscription is kept.
  static rx::Subscription AsObservable(std::string name, std::function<void(UxButtonLock*)> action);

  // Redraws the lock and price marks from numLock.
  void SetView();
  // Points the button at item `newId` (or the same one afresh, after a purchase made through
  // another button): its price and lock are read again, as at activation.
  void SetItem(int newId);

  void Describe(engine::Inspector& out) const override;

 protected:
  void OnActivate() override;

 private:
  // Reads the price and the lock of the current item.
  void ReadLock();
  // Locked now, by the store (god mode opens everything); a free item never is.
  bool IsLocked() const;
  void LockStep();
  void OpenItem();
  // The popup's answers.
  void HandlerA();
  void HandlerB();
  void HandlerC(int reward);
};

}  // namespace app
