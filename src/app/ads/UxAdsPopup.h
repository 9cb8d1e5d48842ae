// The modal popup through which the user accepts an offer: coins for an advert, an element
// opened by an advert, or a purchase with coins. It pauses the game while open and announces
// success on eventOk; the caller grants what was offered. Leans on AdsController and
// SecondaryAdsWrapper for the adverts, Stats for test mode, UxToast and LanguageController.
#pragma once

#include <memory>

#include "app/ads/ShowResult.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Subject.h"

namespace app::Ads {

// Owned by the scene, inactive until opened. The static streams, the bag and the open flag
// belong to the current world and last as long as it does; so do the subscriptions in the
// bag, which therefore hold no pointer to a component, only Refs.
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
  // Whether the back key of this frame belongs to the popup: it is open, or the key closed
  // it. A screen's own back handler checks this first, whichever of the two updates first.
  static bool TookBackKey();

  // The message label (rich text: the numbers are bold).
  engine::Ref<engine::Text> messageText;
  // The accept and decline buttons, bound to BtnYes and BtnNo while the popup is active.
  engine::Ref<engine::ButtonWidget> btnYes;
  engine::Ref<engine::ButtonWidget> btnNo;
  // Optional: an image that shows `iconBuy` for a purchase with coins, `iconAds` otherwise.
  engine::Ref<engine::Image> iconImage;
  std::shared_ptr<const engine::Sprite> iconAds;
  std::shared_ptr<const engine::Sprite> iconBuy;

  int typePopup = 0;
  // The outcomes of the primary and the secondary network's rewarded advert.
  rx::Subject<ShowResult> getResult;
  rx::Subject<ShowResult> getResultSecondary;
  // The time scale the game had when the popup opened; put back when it closes.
  float tempTimeScale = 1;

  void init(int num, int reward, int cost, int coin);
  void BtnYes();
  void BtnNo();

  void Describe(engine::Inspector& out) const override;
  bool NeedsFrames() const override { return false; }

 protected:
  void OnActivate() override;
  void OnUpdate() override;
  void OnDeactivate() override;

 private:
  void Close();
  // Ends the opening: the open flag and the time scale, once per opening.
  void Restore();

  rx::CompositeDisposable buttons_;
  bool open_ = false;  // this popup holds the saved time scale
  // Numbers the openings, so an advert's late answer for an earlier one is dropped.
  int opening_ = 0;
};

}  // namespace app::Ads
