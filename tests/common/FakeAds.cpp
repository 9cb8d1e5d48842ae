// The scripted ad network fakes: records, answers and the worker thread.
#include "common/FakeAds.h"

#include <utility>

namespace adsdk::test {

// ---- FakeWorker

FakeWorker::FakeWorker() : thread_([this] { Run(); }) {}

// Must run on a thread other than the worker's own, since a thread cannot join itself.
FakeWorker::~FakeWorker() {
  {
    // Setting the flag under the lock keeps it from slipping in between Run's check of its
    // condition and its going to sleep, which would lose the wake-up and hang the join.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void FakeWorker::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_all();
}

// Waits for an empty queue and no running item, so work posted during the wait is waited for too.
// Calling it from posted work would block forever, as busy_ stays true until that work returns.
void FakeWorker::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void FakeWorker::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    // The queue is tested rather than stop_, so a stop with two items left still runs both before
    // the thread ends.
    if (queue_.empty()) return;  // stopping, nothing left
    std::function<void()> work = std::move(queue_.front());
    queue_.pop_front();
    // Set before the lock is released: the queue may already be empty while its last item still
    // runs, and Flush would otherwise return too early.
    busy_ = true;
    // The work runs unlocked so that it can Post more without deadlocking.
    lock.unlock();
    work();
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

// ---- FakePrimaryAd

int FakePrimaryAd::Loads() const {
  std::lock_guard lock(mutex_);
  return loads_;
}
int FakePrimaryAd::Shows() const {
  std::lock_guard lock(mutex_);
  return shows_;
}
int FakePrimaryAd::Hides() const {
  std::lock_guard lock(mutex_);
  return hides_;
}
bool FakePrimaryAd::Destroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}
bool FakePrimaryAd::Visible() const {
  std::lock_guard lock(mutex_);
  return visible_;
}
bool FakePrimaryAd::Loaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

// Callers hold mutex_. It is recursive, so a handler may call back into the same ad, even Destroy
// it, on this thread, while other threads wait until the handler returns.
template <class H, class... A>
bool FakePrimaryAd::Fire(const H& h, A&&... args) {
  if (destroyed_ || !h) return false;
  const H copy = h;  // the handler may replace itself
  copy(std::forward<A>(args)...);
  return true;
}

// Returns false for an interstitial or rewarded ad even though the load took effect, because no
// handler runs; check Loaded() for those.
bool FakePrimaryAd::FinishLoad() {
  std::lock_guard lock(mutex_);
  if (destroyed_) return false;
  loaded_ = true;
  if (kind != PrimaryKind::Banner) return false;
  // With no Hide so far, the fill makes the banner visible. After one Hide, hides_ is 1 and the
  // fill leaves it hidden until the app calls Show.
  visible_ = visible_ || hides_ == 0;  // a banner view shows itself on its first fill
  return Fire(onLoaded_);
}

bool FakePrimaryAd::FailLoad(const std::string& message) {
  std::lock_guard lock(mutex_);
  if (destroyed_) return false;
  loaded_ = false;
  return Fire(onFailed_, message);
}

// Neither a load nor a show is required first, so a test can send rewards and closes in whatever
// order it wants to try.
bool FakePrimaryAd::EarnReward(const Reward& reward) {
  std::lock_guard lock(mutex_);
  return Fire(onEarned_, reward);
}

bool FakePrimaryAd::Close() {
  std::lock_guard lock(mutex_);
  return Fire(onClosed_);
}

void FakePrimaryAd::SetLoaded(bool loaded) {
  std::lock_guard lock(mutex_);
  loaded_ = loaded;
}

void FakePrimaryAd::SetOnLoaded(std::function<void()> h) {
  std::lock_guard lock(mutex_);
  onLoaded_ = std::move(h);
}
void FakePrimaryAd::SetOnFailedToLoad(std::function<void(const std::string&)> h) {
  std::lock_guard lock(mutex_);
  onFailed_ = std::move(h);
}
void FakePrimaryAd::SetOnEarnedReward(std::function<void(const Reward&)> h) {
  std::lock_guard lock(mutex_);
  onEarned_ = std::move(h);
}
void FakePrimaryAd::SetOnClosed(std::function<void()> h) {
  std::lock_guard lock(mutex_);
  onClosed_ = std::move(h);
}
// Only counts the request; loaded_ changes when the test answers with FinishLoad, FailLoad or
// SetLoaded.
void FakePrimaryAd::LoadAd() {
  std::lock_guard lock(mutex_);
  ++loads_;
}
void FakePrimaryAd::Show() {
  std::lock_guard lock(mutex_);
  ++shows_;
  visible_ = true;
  if (kind != PrimaryKind::Banner) loaded_ = false;  // a full-screen advert is used up by its show
}
void FakePrimaryAd::Hide() {
  std::lock_guard lock(mutex_);
  ++hides_;
  visible_ = false;
}
// May run twice, once from the app's call and again from the wrapper's destructor. The counters
// survive for later checks, while clearing the handlers frees whatever they captured.
void FakePrimaryAd::Destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
  visible_ = false;
  loaded_ = false;
  onLoaded_ = {};
  onClosed_ = {};
  onFailed_ = {};
  onEarned_ = {};
}

// ---- the ad objects the app holds: thin forwarders that destroy on their way out

namespace {

// The SDK's record shares ad_, so the destructor has to call Destroy itself: dropping this pointer
// alone would leave the app's handlers able to fire.
class BannerObject : public PrimaryBanner {
 public:
  explicit BannerObject(std::shared_ptr<FakePrimaryAd> ad) : ad_(std::move(ad)) {}
  ~BannerObject() override { ad_->Destroy(); }
  void SetOnLoaded(std::function<void()> h) override { ad_->SetOnLoaded(std::move(h)); }
  void SetOnFailedToLoad(std::function<void(const std::string&)> h) override { ad_->SetOnFailedToLoad(std::move(h)); }
  void LoadAd(AdRequest) override { ad_->LoadAd(); }
  void Show() override { ad_->Show(); }
  void Hide() override { ad_->Hide(); }
  void Destroy() override { ad_->Destroy(); }

 private:
  std::shared_ptr<FakePrimaryAd> ad_;
};

class InterstitialObject : public PrimaryInterstitial {
 public:
  explicit InterstitialObject(std::shared_ptr<FakePrimaryAd> ad) : ad_(std::move(ad)) {}
  ~InterstitialObject() override { ad_->Destroy(); }
  bool IsLoaded() const override { return ad_->IsLoaded(); }
  void SetOnClosed(std::function<void()> h) override { ad_->SetOnClosed(std::move(h)); }
  void LoadAd(AdRequest) override { ad_->LoadAd(); }
  void Show() override { ad_->Show(); }
  void Destroy() override { ad_->Destroy(); }

 private:
  std::shared_ptr<FakePrimaryAd> ad_;
};

class RewardedObject : public PrimaryRewarded {
 public:
  explicit RewardedObject(std::shared_ptr<FakePrimaryAd> ad) : ad_(std::move(ad)) {}
  ~RewardedObject() override { ad_->Destroy(); }
  bool IsLoaded() const override { return ad_->IsLoaded(); }
  void SetOnEarnedReward(std::function<void(const Reward&)> h) override { ad_->SetOnEarnedReward(std::move(h)); }
  void SetOnClosed(std::function<void()> h) override { ad_->SetOnClosed(std::move(h)); }
  void LoadAd(AdRequest) override { ad_->LoadAd(); }
  void Show() override { ad_->Show(); }
  void Destroy() override { ad_->Destroy(); }

 private:
  std::shared_ptr<FakePrimaryAd> ad_;
};

}  // namespace

// ---- FakePrimarySdk

std::shared_ptr<FakePrimaryAd> FakePrimarySdk::Add(std::shared_ptr<FakePrimaryAd> ad) {
  // The record is kept as long as the SDK, which lets a test inspect an ad after the app has
  // dropped its object.
  std::lock_guard lock(mutex_);
  created_.push_back(ad);
  return ad;
}

std::unique_ptr<PrimaryBanner> FakePrimarySdk::CreateBanner(const std::string& adUnitId, AdSize size,
                                                            AdPosition position) {
  return std::make_unique<BannerObject>(
      Add(std::make_shared<FakePrimaryAd>(PrimaryKind::Banner, adUnitId, size, position)));
}

std::unique_ptr<PrimaryInterstitial> FakePrimarySdk::CreateInterstitial(const std::string& adUnitId) {
  return std::make_unique<InterstitialObject>(
      Add(std::make_shared<FakePrimaryAd>(PrimaryKind::Interstitial, adUnitId)));
}

std::unique_ptr<PrimaryRewarded> FakePrimarySdk::CreateRewarded(const std::string& adUnitId) {
  return std::make_unique<RewardedObject>(Add(std::make_shared<FakePrimaryAd>(PrimaryKind::Rewarded, adUnitId)));
}

// Returns a snapshot: ads created later do not appear in it, but the entries are the live shared
// ads.
std::vector<std::shared_ptr<FakePrimaryAd>> FakePrimarySdk::Created(PrimaryKind kind) const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<FakePrimaryAd>> out;
  for (const auto& ad : created_)
    if (ad->kind == kind) out.push_back(ad);
  return out;
}

// Takes no lock of its own because Created does, and this mutex is not recursive.
std::shared_ptr<FakePrimaryAd> FakePrimarySdk::Last(PrimaryKind kind) const {
  const auto all = Created(kind);
  return all.empty() ? nullptr : all.back();
}

// Starts the thread on first use, so tests that answer directly never have one.
FakeWorker& FakePrimarySdk::worker() {
  std::lock_guard lock(mutex_);
  if (!worker_) worker_ = std::make_unique<FakeWorker>();
  return *worker_;
}

// ---- FakeSecondarySdk

void FakeSecondarySdk::Initialize(const std::string& gameId, bool testMode,
                                  std::weak_ptr<InitializationListener> listener) {
  initGameIds.push_back(gameId);
  initTestModes.push_back(testMode);
  initListener_ = std::move(listener);
}

// A repeated load of one placement adds a second entry to loads but replaces the listener, so
// answers go to the latest caller only.
void FakeSecondarySdk::Load(const std::string& placementId, std::weak_ptr<LoadListener> listener) {
  loads.push_back(placementId);
  loadListeners_[placementId] = std::move(listener);
}

void FakeSecondarySdk::Show(const std::string& placementId, std::weak_ptr<ShowListener> listener) {
  shows.push_back(placementId);
  showListeners_[placementId] = std::move(listener);
}

void FakeSecondarySdk::LoadBanner(const std::string& placementId, std::function<void()> onLoaded,
                                  std::function<void(const std::string&)> onError) {
  bannerLoads.push_back(placementId);
  bannerOnLoaded_ = std::move(onLoaded);
  bannerOnError_ = std::move(onError);
}

void FakeSecondarySdk::ShowBanner(const std::string& placementId) {
  bannerShows.push_back(placementId);
  bannerVisible = true;
}

// Hiding without destroy keeps bannerLoaded, so the app still sees a loaded banner it can show
// again.
void FakeSecondarySdk::HideBanner(bool destroy) {
  bannerHides.push_back(destroy);
  bannerVisible = false;
  if (destroy) bannerLoaded = false;
}

// The flag is set before the callback so the listener already sees IsInitialized() as true, and it
// stays set even when no listener is left and the result is false.
bool FakeSecondarySdk::CompleteInit() {
  initialized = true;
  const auto l = initListener_.lock();
  if (l) l->OnInitializationComplete();
  return l != nullptr;
}

bool FakeSecondarySdk::FailInit(InitializationError error, const std::string& message) {
  const auto l = initListener_.lock();
  if (l) l->OnInitializationFailed(error, message);
  return l != nullptr;
}

// An unknown placement gets an empty weak pointer from the map, whose lock is null, so the answer
// is false. The listener is not used up and can be answered again.
bool FakeSecondarySdk::AnswerLoaded(const std::string& placementId) {
  const auto l = loadListeners_[placementId].lock();
  if (l) l->OnAdLoaded(placementId);
  return l != nullptr;
}

bool FakeSecondarySdk::FailLoad(const std::string& placementId, LoadError error, const std::string& message) {
  const auto l = loadListeners_[placementId].lock();
  if (l) l->OnAdFailedToLoad(placementId, error, message);
  return l != nullptr;
}

bool FakeSecondarySdk::StartShow(const std::string& placementId) {
  const auto l = showListeners_[placementId].lock();
  if (l) l->OnAdShowStart(placementId);
  return l != nullptr;
}

bool FakeSecondarySdk::ClickShow(const std::string& placementId) {
  const auto l = showListeners_[placementId].lock();
  if (l) l->OnAdShowClick(placementId);
  return l != nullptr;
}

bool FakeSecondarySdk::CompleteShow(const std::string& placementId, ShowCompletionState state) {
  const auto l = showListeners_[placementId].lock();
  if (l) l->OnAdShowComplete(placementId, state);
  return l != nullptr;
}

bool FakeSecondarySdk::FailShow(const std::string& placementId, ShowError error, const std::string& message) {
  const auto l = showListeners_[placementId].lock();
  if (l) l->OnAdShowFailure(placementId, error, message);
  return l != nullptr;
}

bool FakeSecondarySdk::FinishBannerLoad() {
  bannerLoaded = true;
  if (!bannerOnLoaded_) return false;
  // Calls a copy, since the handler may call LoadBanner and so replace the stored function while
  // it runs.
  const auto h = bannerOnLoaded_;
  h();
  return true;
}

bool FakeSecondarySdk::FailBannerLoad(const std::string& message) {
  if (!bannerOnError_) return false;
  const auto h = bannerOnError_;
  h(message);
  return true;
}

bool FakeSecondarySdk::LoadListenerAlive(const std::string& placementId) const {
  // Uses find because the map's operator[] would insert an entry and is not available in a const
  // method.
  const auto it = loadListeners_.find(placementId);
  return it != loadListeners_.end() && !it->second.expired();
}

// ----

engine::Platform WithAds(engine::Platform platform, std::shared_ptr<FakePrimarySdk> primary,
                         std::shared_ptr<FakeSecondarySdk> secondary) {
  // Registered under the interface type, the one Primary looks up; a null fake leaves the
  // platform's services as they were.
  if (primary) platform.services.Provide<PrimarySdk>(std::move(primary));
  if (secondary) platform.services.Provide<SecondarySdk>(std::move(secondary));
  return platform;
}

}  // namespace adsdk::test
