// Start-up of both networks, the banner and its fallback, the interstitial cooldown, rewarded
// adverts and their dispatch in the frame loop, and the time scale around full-screen adverts.
#include "app/ads/AdsController.h"

#include <utility>

#include "app/ads/SdkText.h"
#include "app/ads/SecondaryAdsWrapper.h"
#include "app/progress/KeepSingle.h"
#include "app/progress/ProgressAssets.h"
#include "platform/adsdk/Ads.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/MainThreadQueue.h"

namespace app::Ads {
namespace {

// The static calls reach the controller through this reference. OnCreate sets it for the first
// controller only, and OnDestroy clears it.
engine::Ref<AdsController> liveInstance;

// Routines are started and stopped by these names, so a start and its matching stop must use the
// same constant.
constexpr const char* kTimeout = "TimeoutRoutine";
constexpr const char* kDelayAfterReward = "DelayAfterRewardShow";
constexpr const char* kFirstLaunch = "CrtDelayFirstLaunch";
constexpr const char* kBannerTimeout = "PrimaryBannerLoadTimeoutRoutine";
constexpr const char* kBannerDispatch = "DispatchBannerEvent";
constexpr const char* kSecondaryBanner = "ShowBannerWhenReady";
constexpr const char* kRewardDispatch = "DispatchRewardEvent";
constexpr const char* kInterstitialDispatch = "DispatchInterstitialClosed";

void NoInstance(const char* operation) {
  engine::Log::Error(std::string("Нет контроллера рекламы <b>AdsController</b>: <b>") + operation + "</b> не выполнен");
}

}  // namespace

// The secondary network holds its listener weakly: this one goes with the controller, and
// reaches it only while it lives.
class AdsController::InitListener : public adsdk::InitializationListener {
 public:
  explicit InitListener(AdsController* owner) : owner_(owner) {}
  void OnInitializationComplete() override {
    if (AdsController* c = owner_.Get()) c->OnInitializationComplete();
  }
  void OnInitializationFailed(adsdk::InitializationError error, const std::string& message) override {
    if (AdsController* c = owner_.Get()) c->OnInitializationFailed(error, message);
  }

 private:
  engine::Ref<AdsController> owner_;
};

// ---- statics

AdsController* AdsController::instance() { return liveInstance.Get(); }

bool AdsController::isRewardLoaded() {
  AdsController* c = instance();
  if (!c) {
    NoInstance("isRewardLoaded");
    return false;
  }
  return c->rewardedAd && c->rewardedAd->IsLoaded();
}

void AdsController::ShowInterstitial() {
  AdsController* c = instance();
  if (!c) return NoInstance("ShowInterstitial");
  // timeout is true when the cooldown is over, not while it runs. A call during the cooldown is
  // dropped, not kept for later.
  if (c->timeout) c->Show();
}

// The callback is answered even without a controller. With a current world the answer goes through
// its main-thread queue; without one there is no queue, so the callback runs inside this call.
void AdsController::ShowReward(std::function<void(ShowResult)> callback) {
  if (AdsController* c = instance()) return c->ShowRewardInternal(std::move(callback));
  NoInstance("ShowReward");
  if (!callback) return;
  // Answered as a missing advert is: later, on the main thread.
  if (engine::World::HasCurrent())
    engine::World::Current().Service<rx::MainThreadQueue>().Post(
        [callback = std::move(callback)] { callback(ShowResult::Failed); });
  else
    callback(ShowResult::Failed);
}

// Only the primary banner and interstitial objects go; the rewarded advert stays, so ShowReward
// can still play it.
void AdsController::DisableAds() {
  AdsController* c = instance();
  if (!c) return NoInstance("DisableAds");
  if (c->bannerView) c->bannerView->Destroy();
  c->bannerView.reset();
  if (c->interstitial) c->interstitial->Destroy();
  c->interstitial.reset();
  c->StopRoutine(kInterstitialDispatch);  // a closing advert must not bring interstitials back
}

bool AdsController::IsRuDevice(engine::World& world) { return device::SystemLanguage::Of(world).Code() == "ru"; }

// ---- lifecycle

void AdsController::OnCreate() {
  AdsController* live = instance();
  if (live && live != this) {
    // Never starts: it hears no frame, focus or network before its object goes.
    isDuplicate_ = true;
    SetEnabled(false);
    KeepSingle(*this, live);
    return;
  }
  liveInstance = this;
  KeepSingle(*this, this);
  // Only the presence of the key counts, not its value. CrtDelayFirstLaunch writes it after its
  // wait, so a first run that ends sooner is treated as a first launch again.
  isFirstLaunch = !GetWorld().Store().HasKey("first_launch");
}

void AdsController::OnActivate() {
  // Routines need an active component, so the first-launch timers start with the first activation.
  if (startedUp_ || isDuplicate_) return;
  // Set before the first-launch test so that a later activation never restarts the timers. On
  // other launches no timer starts here and timeout keeps its initial true, so an interstitial may
  // show straight away.
  startedUp_ = true;
  if (!isFirstLaunch) return;
  RestartTimerInterstitialAd();
  StartRoutine(kFirstLaunch, CrtDelayFirstLaunch());
}

void AdsController::OnStart() {
  if (isDuplicate_) return;
  LogBuildValues();
  // The member keeps the listener alive; held weakly by the network alone, it would be gone when
  // this call returns.
  initListener_ = std::make_shared<InitListener>(this);
  adsdk::Secondary(GetWorld()).Initialize(secondaryAdsId, false, initListener_);
  RequestBanner();
  RequestInterstitial();
  RequestRewardedAd();
}

void AdsController::OnDestroy() {
  // A duplicate made no requests and never became liveInstance, so it has nothing to release.
  if (isDuplicate_) return;
  if (liveInstance == this) liveInstance.Reset();
  // Destroyed ad objects call no handler again; an answer already on its way lands in pending_.
  if (bannerView) bannerView->Destroy();
  if (interstitial) interstitial->Destroy();
  if (rewardedAd) rewardedAd->Destroy();
  bannerView.reset();
  interstitial.reset();
  rewardedAd.reset();
  // A rewarded caller still waiting gets no answer once the controller is destroyed.
  callback = nullptr;
  primaryBannerTimeOut = nullptr;
  initListener_.reset();
}

// The scale in force when focus is lost comes back on return: 0.5 at the loss is 0.5 again
// afterwards, whatever was set in between. Before any loss the saved value is 1.
void AdsController::OnFocusChanged(bool hasFocus) {
  engine::Clock& clock = GetWorld().GetClock();
  if (hasFocus)
    clock.timeScale = timeScaleSave;
  else
    timeScaleSave = clock.timeScale;
}

void AdsController::LogBuildValues() const {
  // Pointers to the members keep the name and value together without copying the strings. Each
  // empty value gets an error of its own, logged before the joined line.
  const std::pair<const char*, const std::string*> values[] = {
      {"bannerId", &bannerId}, {"interId", &interId}, {"rewardId", &rewardId}, {"secondaryAdsId", &secondaryAdsId}};
  std::string line = "Реклама:";
  for (const auto& [name, value] : values) {
    line += std::string(" ") + name + " <b>" + SdkText(*value) + "</b>";
    if (value->empty())
      engine::Log::Error(std::string("Пустое значение сборки <b>") + name + "</b>: реклама не загрузится");
  }
  engine::Log::Info(line);
}

void AdsController::Describe(engine::Inspector& out) const {
  out.Add("isFirstLaunch", isFirstLaunch);
  out.Add("timeout", timeout);
  out.Add("rewardLoaded", rewardedAd && rewardedAd->IsLoaded());
  out.Add("interstitialLoaded", interstitial && interstitial->IsLoaded());
}

// ---- secondary network

void AdsController::OnInitializationComplete() {
  engine::Log::Info("Secondary ads initialization complete.");
  SecondaryAdsWrapper::Load(VIDEO_PLACEMENT);
  SecondaryAdsWrapper::Load(REWARDED_VIDEO_PLACEMENT);
}

void AdsController::OnInitializationFailed(adsdk::InitializationError error, const std::string& message) {
  engine::Log::Info("Secondary ads initialization failed: " + SdkText(adsdk::Name(error)) + " - " + SdkText(message));
}

// ---- banner

void AdsController::RequestBanner() {
  // A device set to Russian gets the secondary banner alone. No primary view is created, which is
  // why the other banner methods test bannerView for null.
  if (IsRu()) {
    StartRoutine(kSecondaryBanner, ShowBannerWhenReady());
    return;
  }
  // The old routines stop and the old answer is cleared before the new view exists; otherwise a
  // leftover Loaded or Failed would be taken for the new request's answer.
  StopRoutine(kBannerTimeout);
  StopRoutine(kBannerDispatch);
  pending_->bannerEvent = BannerAnswer::None;
  // Also serves as the "still waiting" mark: either answer sets it to null, and the timeout
  // routine then finds nothing to run.
  primaryBannerTimeOut = [this] { StartRoutine(kSecondaryBanner, ShowBannerWhenReady()); };
  bannerView = adsdk::Primary(GetWorld()).CreateBanner(bannerId, adsdk::AdSize::SmartBanner, adsdk::AdPosition::Bottom);
  primaryHiddenByFallback_ = false;
  // The handlers capture the shared Pending and not this, because they may run on another thread
  // or after the controller is gone. They are set before LoadAd so that a quick answer is not
  // missed.
  std::shared_ptr<Pending> p = pending_;
  bannerView->SetOnFailedToLoad([p](const std::string&) { p->bannerEvent = BannerAnswer::Failed; });
  bannerView->SetOnLoaded([p] { p->bannerEvent = BannerAnswer::Loaded; });
  bannerView->LoadAd(adsdk::AdRequest{});
  StartRoutine(kBannerTimeout, PrimaryBannerLoadTimeoutRoutine());
  StartRoutine(kBannerDispatch, DispatchBannerEvent());
}

// May come long after the fallback took over. With the default wait of 20 seconds, the secondary
// banner is asked for at about 20.5 and the primary view is hidden; if the primary loads at 25,
// the secondary is hidden and the primary shown again.
void AdsController::PrimaryBannerLoaded() {
  primaryBannerTimeOut = nullptr;
  // A fallback still on its way would cover the primary banner again.
  StopRoutine(kSecondaryBanner);
  SecondaryAdsWrapper::HideBanner(*this);
  // The fallback hid the primary view; it is the one to show now.
  if (primaryHiddenByFallback_ && bannerView) bannerView->Show();
  primaryHiddenByFallback_ = false;
}

void AdsController::PrimaryBannerFailedToLoad() {
  primaryBannerTimeOut = nullptr;
  StartRoutine(kSecondaryBanner, ShowBannerWhenReady());
}

void AdsController::ShowSecondaryBanner() { StartRoutine(kSecondaryBanner, ShowBannerWhenReady()); }

// Leaves primaryHiddenByFallback_ alone, so a later load does not by itself undo a hide made here;
// only a hide by the fallback is reversed.
void AdsController::HidePrimaryBanner() {
  if (bannerView) bannerView->Hide();
}

void AdsController::RemoveBanner() {
  if (bannerView) bannerView->Destroy();
  bannerView.reset();  // a destroyed view takes no more calls
  StopRoutine(kSecondaryBanner);
  StopRoutine(SecondaryAdsWrapper::kBannerRoutine);
  if (adsdk::Secondary(GetWorld()).IsBannerLoaded()) SecondaryAdsWrapper::HideBanner(*this);
}

engine::Routine AdsController::PrimaryBannerLoadTimeoutRoutine() {
  // Waits in real time, so a time scale of 0 does not hold back the fallback.
  co_await engine::WaitRealtime(primaryBannerWaitTime);
  if (primaryBannerTimeOut) {
    // Called through a copy, so the function stays whole even if the member is cleared or replaced
    // during the call.
    const std::function<void()> fallback = primaryBannerTimeOut;
    fallback();
  }
}

// Carries the handler's answer from Pending into the frame loop. It goes on waiting after the
// timeout has fired, which lets a late primary banner still win, and ends after handling one
// answer.
engine::Routine AdsController::DispatchBannerEvent() {
  const std::shared_ptr<Pending> p = pending_;
  auto answered = [p] { return p->bannerEvent.load() != BannerAnswer::None; };
  if (!answered()) co_await engine::Until(answered);
  if (p->bannerEvent.load() == BannerAnswer::Loaded)
    PrimaryBannerLoaded();
  else
    PrimaryBannerFailedToLoad();
}

engine::Routine AdsController::ShowBannerWhenReady() {
  co_await engine::WaitRealtime(0.5f);
  // The primary view is hidden only after the secondary banner has been asked to show; the flag
  // then tells PrimaryBannerLoaded to bring the view back.
  SecondaryAdsWrapper::ShowBanner(*this);
  if (bannerView) {
    bannerView->Hide();
    primaryHiddenByFallback_ = true;
  }
}

// ---- interstitial

void AdsController::RequestInterstitial() {
  // Each interstitial object serves one load, so a closed one is replaced by a new object. The
  // rewarded advert differs: its object is kept and loaded again.
  if (interstitial) interstitial->Destroy();
  interstitial = adsdk::Primary(GetWorld()).CreateInterstitial(interId);
  interstitial->LoadAd(adsdk::AdRequest{});
}

void AdsController::Show() {
  if (interstitial && interstitial->IsLoaded() && !IsRu()) {
    std::shared_ptr<Pending> p = pending_;
    // The flag is cleared and the handler and dispatcher are in place before Show, so an old
    // closing is not taken for this one and a quick closing is not lost.
    p->interstitialClosed = false;
    interstitial->SetOnClosed([p] { p->interstitialClosed = true; });
    StopRoutine(kInterstitialDispatch);
    StartRoutine(kInterstitialDispatch, DispatchInterstitialClosed());
    interstitial->Show();
  } else if (SecondaryAdsWrapper::IsReady(VIDEO_PLACEMENT)) {
    SecondaryAdsWrapper::Show(VIDEO_PLACEMENT, nullptr);
  }
  // The cooldown starts over whichever branch ran, also when neither network had an advert ready.
  RestartTimerInterstitialAd();
}

engine::Routine AdsController::DispatchInterstitialClosed() {
  const std::shared_ptr<Pending> p = pending_;
  auto closed = [p] { return p->interstitialClosed.load(); };
  if (!closed()) co_await engine::Until(closed);
  HandleAdClosed();
}

void AdsController::HandleAdClosed() {
  // The handler is detached before RequestInterstitial destroys the object it belongs to.
  if (interstitial) interstitial->SetOnClosed(nullptr);
  RequestInterstitial();
}

// ---- cooldowns

void AdsController::RestartTimerInterstitialAd() {
  // The running timer must stop first, or it would end the new cooldown early: started at 0 and
  // restarted at 15, a 20-second cooldown would open at 20 instead of 35.
  StopRoutine(kTimeout);
  StartRoutine(kTimeout, TimeoutRoutine());
}

void AdsController::RestartTimerRewardAd() {
  // Both routines write timeout, so an interstitial cooldown left running could set it to true
  // before the delay after the reward is over.
  StopRoutine(kTimeout);
  StopRoutine(kDelayAfterReward);
  StartRoutine(kDelayAfterReward, DelayAfterRewardShow());
}

engine::Routine AdsController::TimeoutRoutine() {
  timeout = false;
  // The length is picked once, as the wait begins; isFirstLaunch turning false later does not
  // shorten a wait under way.
  co_await engine::Wait(isFirstLaunch ? firstDelayNoShowAds : timeoutAds);
  timeout = true;
}

engine::Routine AdsController::DelayAfterRewardShow() {
  timeout = false;
  co_await engine::Wait(isFirstLaunch ? firstDelayNoShowAds : delayAfterRewardAds);
  timeout = true;
}

engine::Routine AdsController::CrtDelayFirstLaunch() {
  co_await engine::Wait(firstDelayNoShowAds);
  GetWorld().Store().SetInt("first_launch", 1);
  isFirstLaunch = false;
}

// ---- rewarded

void AdsController::RequestRewardedAd() {
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd = adsdk::Primary(GetWorld()).CreateRewarded(rewardId);
  std::shared_ptr<Pending> p = pending_;
  // Earning normally comes before closing, so Finished is stored first and the closing leaves it
  // alone. If the closing was stored first and not yet taken, Finished replaces that Skipped,
  // since it has no target.
  rewardedAd->SetOnEarnedReward([p](const adsdk::Reward&) {
    std::lock_guard lock(p->mutex);
    // A refusal waiting for its own caller is not this advert's to replace.
    if (!p->rewardEvent || !p->rewardEvent->target) p->rewardEvent = RewardEvent{ShowResult::Finished, {}};
  });
  rewardedAd->SetOnClosed([p] {
    std::lock_guard lock(p->mutex);
    // Skipped is stored only when no answer waits, so closing after an earned reward does not turn
    // Finished into Skipped.
    if (!p->rewardEvent) p->rewardEvent = RewardEvent{ShowResult::Skipped, {}};
  });
  RequestRewardBasedVideo();
}

void AdsController::RequestRewardBasedVideo() {
  if (rewardedAd) rewardedAd->LoadAd(adsdk::AdRequest{});
}

void AdsController::ShowRewardInternal(std::function<void(ShowResult)> cb) {
  {
    // Clears what an earlier advert left behind: when Finished was taken before the closing
    // arrived, a Skipped stays here with no dispatcher to read it, and would otherwise answer this
    // request. The lock ends with the block because the dispatcher takes the same mutex, which is
    // not recursive.
    std::lock_guard lock(pending_->mutex);
    pending_->rewardEvent.reset();
  }
  // One dispatcher, so one answer: a request made before this one is not answered any more.
  StopRoutine(kRewardDispatch);
  StartRoutine(kRewardDispatch, DispatchRewardEvent());
  if (rewardedAd && rewardedAd->IsLoaded()) {
    // Stored before Show so that the dispatcher finds it however soon the advert answers.
    callback = std::move(cb);
    rewardedAd->Show();
    return;
  }
  std::lock_guard lock(pending_->mutex);
  // A refusal carries its own callback as target and leaves the member callback untouched. It is
  // stored after the dispatcher was started, so the caller hears Failed from the frame loop and
  // never inside its own call.
  pending_->rewardEvent = RewardEvent{ShowResult::Failed, std::move(cb)};
}

std::optional<AdsController::RewardEvent> AdsController::TakeRewardEvent() {
  std::lock_guard lock(pending_->mutex);
  // Reads and empties the slot in one locked step, so an answer is handled once. The lock is
  // released on return, and the caller's callback therefore runs without holding up the network's
  // handlers.
  return std::exchange(pending_->rewardEvent, std::nullopt);
}

engine::Routine AdsController::DispatchRewardEvent() {
  while (true) {
    if (std::optional<RewardEvent> event = TakeRewardEvent()) {
      // The shown advert's handler answers once; a stray event later reaches nobody.
      std::function<void(ShowResult)> target = event->target ? std::move(event->target) : std::exchange(callback, {});
      if (target) target(event->result);
      // Loads the next advert after any outcome, so a request refused for want of a loaded advert
      // also starts a new try.
      RequestRewardBasedVideo();
      co_return;
    }
    co_await engine::EndOfFrame();
  }
}

// ---- placing

AdsController& AddAdsController(engine::World& world) {
  const std::shared_ptr<const BuildSettings> build = ProgressAssets::Of(world).build;
  AdsController& c = world.CreateObject("AdsController").AddComponent<AdsController>();
  // The ids are set after AddComponent and first read in OnStart, so they must be in place before
  // the controller starts.
  c.bannerId = build->bannerAdUnitId;
  c.interId = build->interstitialAdUnitId;
  c.rewardId = build->rewardedAdUnitId;
  c.secondaryAdsId = build->secondaryGameId;
  AdsController* live = AdsController::instance();  // null until a build scope closes
  return live ? *live : c;
}

}  // namespace app::Ads
