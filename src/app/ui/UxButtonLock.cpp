// The lock button's activation (key, cost, view), its lock step on each matching click, and
// the three answers of the popup.
#include "app/ui/UxButtonLock.h"

#include <algorithm>
#include <climits>

#include "app/ads/UxAdsPopup.h"
#include "app/progress/Setting.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

// A click on a lock button either passes on to onClickLockButton or opens a popup that offers the
// item. Activation reads price and lock from Setting into numLock, whose changes redraw the marks.
// Clicks arrive through the base class's shared onClick stream, so a swallowed long-tap click
// never gets here. LockStep picks the offer from the cost and the balance, and ties one handler to
// the popup's eventOk; that handler changes coins, lock state or both through Setting.
struct LockStatics {
  explicit LockStatics(engine::World&) {}
  rx::Subject<UxButtonLock*> onClickLockButton;
  rx::Subject<std::string> buyEvent;
};

LockStatics& Locks() { return engine::World::Current().Service<LockStatics>(); }

// The popup modes the lock step opens.
enum PopupMode { kEarnCoins = 1, kBuy = 2, kOpenByAdvert = 3 };

// The balance changed by `delta`, held within int: a stored balance near the limit must not
// wrap round to a debt.
int Changed(int balance, long long delta) {
  // The sum is made in long long: 2147483647 plus 50 is clamped back to 2147483647.
  return static_cast<int>(std::clamp<long long>(balance + delta, INT_MIN, INT_MAX));
}

}  // namespace

rx::Subject<UxButtonLock*>& UxButtonLock::onClickLockButton() { return Locks().onClickLockButton; }
rx::Subject<std::string>& UxButtonLock::buyEvent() { return Locks().buyEvent; }

// Compares the name only; lock buttons that share it are told apart by the pointer the action
// receives.
rx::Subscription UxButtonLock::AsObservable(std::string name, std::function<void(UxButtonLock*)> action) {
  return onClickLockButton()
      .Where([name = std::move(name)](UxButtonLock* b) { return b->nameObject == name; })
      .Subscribe([action = std::move(action)](UxButtonLock* b) { action(b); });
}

void UxButtonLock::OnActivate() {
  SetOnEnable();
  // Without Setting, ReadLock gives cost 0, so numLock becomes 0 and clicks pass straight on.
  if (!Setting::Inst()) engine::Log::Error("Нет Setting: кнопка <b>" + nameObject + "</b> открыта");
  numLock.Subscribe([this](int) { SetView(); }).AddToDeactivation(*this);
  ReadLock();
  // The stream carries the clicks of the world's other buttons too, hence the filter on name and
  // id.
  UxButton::onClick()
      .Where([this](UxButton* b) { return b->nameObject == nameObject && b->id == id; })
      .Subscribe([this](UxButton*) { LockStep(); })
      .AddToDeactivation(*this);
}

void UxButtonLock::ReadLock() {
  Setting* setting = Setting::Inst();
  chooseNum = typeButton == TypeButtonLock::openOne && setting ? setting->choose : 0;
  // chooseNum must be set before this, as part of the numeric key, and cost before IsLocked, which
  // takes a cost of 0 as open.
  cost = !setting ? 0 : idText.empty() ? setting->GetCostItem(chooseNum, typeNum, id) : setting->GetCostItem(idText);
  // A locked item priced 300 gives 2, a locked one priced -1 gives 1, and an open one gives 0
  // whatever its price.
  numLock.SetValue(!IsLocked() ? 0 : cost > 0 ? 2 : 1);
}

void UxButtonLock::SetItem(int newId) {
  id = newId;
  ReadLock();
  SetView();  // the cost may change with the lock state unchanged
}

// Asks the store afresh on each call, but with the cost and chooseNum of the last ReadLock.
bool UxButtonLock::IsLocked() const {
  const Setting* setting = Setting::Inst();
  if (cost == 0 || !setting) return false;
  return idText.empty() ? !setting->GetOpenItem(chooseNum, typeNum, id) : !setting->GetOpenItem(idText);
}

void UxButtonLock::SetView() {
  if (typeButton == TypeButtonLock::openConstantly) return;
  const int state = numLock.Value();
  if (engine::Image* lock = lockImage.Get()) lock->Owner().SetActive(state == 1);
  if (engine::SceneObject* coins = coinObj.Get()) coins->SetActive(state == 2);
  if (engine::Text* label = costText.Get()) label->text = std::to_string(cost);
}

void UxButtonLock::LockStep() {
  if (!IsLocked()) {
    onClickLockButton().OnNext(this);
    return;
  }
  Setting& setting = *Setting::Inst();  // IsLocked found it
  // The popup's answer may come after the button is gone, so it holds a weak handle and checks it.
  engine::Ref<UxButtonLock> self(this);
  std::function<void()> answer;
  // Any negative price is an advert's: a coin price below zero would pay the buyer.
  if (cost < 0) {
    Ads::UxAdsPopup::Init(kOpenByAdvert, 0, 0, 0);
    answer = [self] {
      if (UxButtonLock* b = self.Get()) b->HandlerA();
    };
  } else if (const int balance = setting.coin.Value(); balance < cost) {
    const int reward = setting.db ? setting.db->coinForAds : 0;
    Ads::UxAdsPopup::Init(kEarnCoins, reward, cost, balance);
    // The reward is captured, so the amount credited is the one passed to the popup.
    answer = [self, reward] {
      if (UxButtonLock* b = self.Get()) b->HandlerC(reward);
    };
  } else {
    Ads::UxAdsPopup::Init(kBuy, 0, cost, 0);
    answer = [self] {
      if (UxButtonLock* b = self.Get()) b->HandlerB();
    };
  }
  Ads::UxAdsPopup::eventOk()
      .First()
      .Subscribe([answer = std::move(answer)](bool) { answer(); })
      .AddTo(Ads::UxAdsPopup::disPopup());
}

void UxButtonLock::OpenItem() {
  Setting* setting = Setting::Inst();
  if (!setting) return;
  if (idText.empty())
    setting->OnLockSaveItem(chooseNum, typeNum, id, true);
  else
    setting->OnLockSaveItem(idText, true);
}

// An openConstantly click is passed on with nothing saved. For the other kinds the item is saved
// as open but not published; that takes another click.
void UxButtonLock::HandlerA() {
  if (typeButton == TypeButtonLock::openConstantly) {
    onClickLockButton().OnNext(this);
    return;
  }
  OpenItem();
  numLock.SetValue(0);
}

void UxButtonLock::HandlerB() {
  Setting* setting = Setting::Inst();
  if (!setting) return;
  setting->coin.SetValue(Changed(setting->coin.Value(), -static_cast<long long>(cost)));
  OpenItem();
  numLock.SetValue(0);
  // Sent last, so listeners find the coins already taken and the item saved as open.
  buyEvent().OnNext(nameObject);
}

// Only adds coins; the item stays locked until a further click buys it.
void UxButtonLock::HandlerC(int reward) {
  if (Setting* setting = Setting::Inst()) setting->coin.SetValue(Changed(setting->coin.Value(), reward));
}

void UxButtonLock::Describe(engine::Inspector& out) const {
  UxButton::Describe(out);
  static constexpr const char* kTypes[] = {"openOne", "openAllChoose", "openConstantly"};
  const int t = static_cast<int>(typeButton);
  // The range check keeps a value outside the enum from indexing past the table.
  out.Add("typeButton", t >= 0 && t < 3 ? kTypes[t] : "none");
  out.Add("typeNum", typeNum);
  out.Add("idText", idText);
  out.Add("cost", cost);
  out.Add("chooseNum", chooseNum);
  out.Add("numLock", numLock.Value());
}

}  // namespace app
