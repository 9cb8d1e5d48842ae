// The popup's opening, its messages in both languages, the choice of network on accepting,
// the back key, and closing with the time scale put back.
#include "app/ads/UxAdsPopup.h"

#include <cstdint>
#include <string>

#include "app/ads/AdsController.h"
#include "app/ads/SecondaryAdsWrapper.h"
#include "app/core/UxLab.h"
#include "app/core/UxLookup.h"
#include "app/core/UxSound.h"
#include "app/progress/Stats.h"
#include "app/shell/LanguageController.h"
#include "app/ui/UxToast.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/Timers.h"

namespace app::Ads {
namespace {

constexpr const char* kRewardedPlacement = "Android_Rewarded";

struct PopupStatics {
  explicit PopupStatics(engine::World&) {}
  rx::Subject<bool> eventOk;
  rx::CompositeDisposable disPopup;  // after eventOk: ends first, while the stream still stands
  bool isOpen = false;
  std::int64_t backKeyFrame = -1;  // the frame whose back key closed the popup
  // A close while an advert holds the focus: the scale to put back once the app has it again.
  rx::Subscription restoreOnFocus;
  float pendingScale = 1;
};

PopupStatics& Statics() { return engine::World::Current().Service<PopupStatics>(); }

bool IsTestMode() {
  const Stats* stats = Stats::Inst();
  return stats && stats->stats && stats->stats->isTestMode;
}

// Plain decimal, wide enough that a difference of two ints cannot overflow.
std::string Number(long long n) { return std::to_string(n); }

}  // namespace

void UxAdsPopup::Init(int num, int reward, int cost, int coin) {
  UxAdsPopup* popup = FindInScenes<UxAdsPopup>([](const UxAdsPopup&) { return true; });
  if (!popup) {
    engine::Log::Error("Не могу найти popup с рекламой");
    return;
  }
  popup->init(num, reward, cost, coin);
}

rx::Subject<bool>& UxAdsPopup::eventOk() { return Statics().eventOk; }
rx::CompositeDisposable& UxAdsPopup::disPopup() { return Statics().disPopup; }
bool UxAdsPopup::isOpen() { return Statics().isOpen; }

bool UxAdsPopup::TookBackKey() {
  const PopupStatics& s = Statics();
  return s.isOpen || s.backKeyFrame == engine::World::Current().GetClock().frameCount;
}

void UxAdsPopup::init(int num, int reward, int cost, int coin) {
  PopupStatics& statics = Statics();
  engine::Clock& clock = GetWorld().GetClock();
  statics.isOpen = true;
  // Opened again while open (two lock buttons answering one click), or before a close during
  // an advert could put the scale back: the scale saved first is the game's, keep it.
  if (statics.restoreOnFocus.Held()) {
    statics.restoreOnFocus.Dispose();
    tempTimeScale = statics.pendingScale;
  } else if (!open_) {
    tempTimeScale = clock.timeScale;
  }
  open_ = true;
  ++opening_;
  clock.timeScale = 0;
  statics.disPopup.Clear();
  Owner().SetActive(true);
  typePopup = num;
  engine::Ref<UxAdsPopup> self(this);
  statics.eventOk
      .Subscribe([self](bool) {
        if (UxAdsPopup* p = self.Get()) p->Close();
      })
      .AddTo(statics.disPopup);

  std::string message;
  switch (num) {
    case 0: message = LanguageController::Format("ads_offer_coins", {Number(reward)}); break;
    case 1: {
      const long long shortBy = static_cast<long long>(cost) - coin;
      message = LanguageController::Format("ads_short_of_coins", {Number(shortBy), Number(reward)});
      break;
    }
    case 2: message = LanguageController::Format("ads_buy_item", {Number(cost)}); break;
    case 3: message = LanguageController::GetString("ads_continue"); break;
    default: return;  // the message stays as it was
  }
  if (engine::Text* label = messageText.Get()) {
    label->text = std::move(message);
  } else {
    engine::Log::Error("У popup с рекламой <b>" + Name() + "</b> нет текста");
  }
  if (engine::Image* icon = iconImage.Get()) {
    const auto& sprite = num == 2 ? iconBuy : iconAds;
    if (sprite) icon->sprite = sprite;
  }
}

void UxAdsPopup::BtnYes() {
  UxSound::Click();
  PopupStatics& statics = Statics();
  if (typePopup == 2) {
    statics.eventOk.OnNext(true);
    return;
  }
  const bool testMode = IsTestMode();
  engine::Ref<UxAdsPopup> self(this);
  engine::World& world = GetWorld();
  const int opening = opening_;
  // An answer for an earlier opening, or for a popup that is gone, is dropped.
  auto sendTo = [self, opening](rx::Subject<ShowResult> UxAdsPopup::*stream) {
    return [self, opening, stream](ShowResult result) {
      UxAdsPopup* p = self.Get();
      if (p && p->opening_ == opening) (p->*stream).OnNext(result);
    };
  };

  if (!testMode && !UxLab::IsRu() && AdsController::isRewardLoaded()) {
    getResult.First()
        .ObserveOnMainThread(world)
        .Subscribe([&statics](ShowResult r) {
          if (r == ShowResult::Finished) statics.eventOk.OnNext(true);
        })
        .AddTo(statics.disPopup);
    getResult.First()
        .ObserveOnMainThread(world)
        .Subscribe([self](ShowResult r) {
          if (r != ShowResult::Skipped) return;
          if (UxAdsPopup* p = self.Get()) p->Close();
        })
        .AddTo(statics.disPopup);
    AdsController::ShowReward(sendTo(&UxAdsPopup::getResult));
    return;
  }
  if (!testMode && SecondaryAdsWrapper::IsReady(kRewardedPlacement)) {
    getResultSecondary.First()
        .Subscribe([&statics](ShowResult r) {
          if (r == ShowResult::Finished) statics.eventOk.OnNext(true);
        })
        .AddTo(statics.disPopup);
    SecondaryAdsWrapper::Show(kRewardedPlacement, sendTo(&UxAdsPopup::getResultSecondary));
    return;
  }
  Close();
  if (!testMode) {
    UxToast::Show(LanguageController::GetString("video_failed"));
    return;
  }
  UxToast::Show(LanguageController::GetString("ads_test_reward"));
  statics.eventOk.OnNext(true);
}

void UxAdsPopup::BtnNo() {
  UxSound::ClickBack();
  Close();
}

void UxAdsPopup::OnActivate() {
  buttons_.Clear();
  if (engine::ButtonWidget* yes = btnYes.Get()) buttons_.Add(yes->OnClick().Connect([this] { BtnYes(); }));
  if (engine::ButtonWidget* no = btnNo.Get()) buttons_.Add(no->OnClick().Connect([this] { BtnNo(); }));
}

void UxAdsPopup::OnUpdate() {
  if (!engine::Input::Of(GetWorld()).BackPressedThisFrame()) return;
  Statics().backKeyFrame = GetWorld().GetClock().frameCount;
  Close();
}

void UxAdsPopup::OnDeactivate() {
  buttons_.Clear();
  Restore();
}

void UxAdsPopup::Close() {
  Owner().SetActive(false);
  Restore();  // also when the object was never active in the hierarchy
}

void UxAdsPopup::Restore() {
  if (!open_) return;
  open_ = false;
  PopupStatics& statics = Statics();
  statics.isOpen = false;
  engine::World& world = GetWorld();
  if (world.HasFocus()) {
    world.GetClock().timeScale = tempTimeScale;
    return;
  }
  // Closed while an advert is on screen (its reward came first): the ads controller puts
  // back, when the focus returns, the scale it saved on losing it, the popup's 0. The game's
  // scale goes back after that, or the game would stay paused with no popup open.
  statics.pendingScale = tempTimeScale;
  statics.restoreOnFocus = rx::EveryValueChanged(world, [&world] { return world.HasFocus(); })
                               .Where([](bool focused) { return focused; })
                               .First()
                               .Subscribe([&world, &statics](bool) {
                                 world.GetClock().timeScale = statics.pendingScale;
                                 statics.restoreOnFocus.Dispose();
                               });
}

void UxAdsPopup::Describe(engine::Inspector& out) const {
  out.Add("typePopup", typePopup);
  out.Add("isOpen", open_);
  out.Add("tempTimeScale", tempTimeScale);
}

}  // namespace app::Ads
