// The primary network: its ad objects, the state they share with the events still owed to
// them, and the scheduling of those events onto the network's thread.
#include "platform/adsdk/StandInPrimary.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/AdWorker.h"
#include "platform/adsdk/AdsEnvironment.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/MainThreadQueue.h"

namespace adsdk {
namespace {

constexpr const char* kPrimaryWho = "primary ads: ";

}  // namespace

// What an ad object shares with the events owed to it. The mutex is held while a handler
// runs and while one is set or cleared, so a handler cleared (or an object destroyed) on the
// main thread is never called once that call has returned.
struct AdState {
  AdState(AdKind k, std::string unit, std::uint64_t i) : kind(k), adUnitId(std::move(unit)), id(i) {}

  const AdKind kind;
  const std::string adUnitId;
  const std::uint64_t id;

  std::recursive_mutex mutex;  // recursive: a handler may ask its own object IsLoaded
  // Written under the mutex; read without it.
  std::atomic<bool> destroyed{false};
  std::atomic<bool> loaded{false};
  std::atomic<bool> shown{true};     // banner: visible once loaded, until hidden
  std::uint64_t loadGeneration = 0;  // under the mutex: a newer load drops the older answer

  std::function<void()> onLoaded;
  std::function<void(const std::string&)> onFailedToLoad;
  std::function<void(const Reward&)> onEarnedReward;
  std::function<void()> onClosed;

  AdPosition position = AdPosition::Bottom;  // main thread only
  std::string Describe() const { return std::string(Name(kind)) + " " + Quoted(adUnitId); }
};

namespace {

template <class F>
void Set(AdState& s, F& slot, F handler) {
  F old;
  {
    std::lock_guard lock(s.mutex);
    if (s.destroyed) return;
    old = std::exchange(slot, std::move(handler));
  }
}

}  // namespace

struct StandInPrimary::Network {
  Network(engine::World& w, AdsEnvironment& e, AdOverlay& o) : world(w), env(e), overlay(o) {}
  ~Network() { worker.Stop(); }

  engine::World& world;
  AdsEnvironment& env;
  AdOverlay& overlay;
  std::atomic<bool> bannersChanged{false};  // an event changed a banner: the overlay must follow
  std::uint64_t nextId = 0;

  // Deterministic runs: the events owed, with the frame they fall due in (main thread only).
  struct Scheduled {
    AdsEnvironment::Moment due;
    std::uint64_t order;
    std::uint64_t owner;
    AdWorker::Job job;
  };
  std::vector<Scheduled> scheduled;
  std::uint64_t nextOrder = 0;
  std::vector<std::weak_ptr<AdState>> banners;  // main thread only, oldest first
  bool bannerVisible = false;
  BannerPlace bannerPlace;

  AdWorker worker;  // last: stopped first, while everything its jobs touch is still here
  engine::Connection hook, wake;

  // Raises `job` on the network's thread once `seconds` have passed.
  void Schedule(float seconds, std::uint64_t owner, AdWorker::Job job) {
    if (env.Deterministic()) {
      scheduled.push_back({env.After(seconds), nextOrder++, owner, std::move(job)});
      return;
    }
    const auto delay =
        std::chrono::duration_cast<AdWorker::Clock::duration>(std::chrono::duration<double>(std::max(0.f, seconds)));
    worker.At(AdWorker::Clock::now() + delay, owner, std::move(job));
  }

  void Cancel(std::uint64_t owner) {
    std::vector<Scheduled> dropped;
    auto it =
        std::stable_partition(scheduled.begin(), scheduled.end(), [&](const Scheduled& s) { return s.owner != owner; });
    std::move(it, scheduled.end(), std::back_inserter(dropped));
    scheduled.erase(it, scheduled.end());
    worker.Cancel(owner);
  }

  void EarlyFrame() {
    if (!scheduled.empty()) {
      // This frame's events go to the network's thread, and the frame waits until they have run.
      std::vector<Scheduled> due;
      auto it = std::stable_partition(scheduled.begin(), scheduled.end(),
                                      [&](const Scheduled& s) { return !env.Reached(s.due); });
      std::move(it, scheduled.end(), std::back_inserter(due));
      scheduled.erase(it, scheduled.end());
      std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.due.frame != b.due.frame ? a.due.frame < b.due.frame : a.order < b.order;
      });
      std::vector<AdWorker::Job> jobs;
      for (Scheduled& s : due) jobs.push_back(std::move(s.job));
      worker.RunAndWait(std::move(jobs));
    }
    SyncBanner();
  }

  // The overlay shows the newest banner view that is loaded and not hidden.
  void SyncBanner() {
    bannersChanged = false;
    bool visible = false;
    BannerPlace place;
    std::erase_if(banners, [](const std::weak_ptr<AdState>& w) { return w.expired(); });
    for (const auto& weak : banners)
      if (auto s = weak.lock(); s && !s->destroyed && s->loaded && s->shown) {
        visible = true;
        place = PlaceOf(s->position);
      }
    if (visible == bannerVisible && (!visible || place == bannerPlace)) return;
    bannerVisible = visible;
    bannerPlace = place;
    if (visible)
      overlay.ShowBanner(adsdk::Network::Primary, place);
    else
      overlay.HideBanner(adsdk::Network::Primary);
  }

  double WakeAt() const {
    const double now = world.GetClock().realtime;
    if (bannersChanged) return now;
    if (env.Deterministic()) return scheduled.empty() ? std::numeric_limits<double>::infinity() : now;
    const auto next = worker.NextDue();
    if (!next) return std::numeric_limits<double>::infinity();
    return now + std::max(0.0, std::chrono::duration<double>(*next - AdWorker::Clock::now()).count());
  }

  // ---- what the ad objects share

  // A load: drawn now, answered on the network's thread.
  void Load(const std::shared_ptr<AdState>& s) {
    std::uint64_t generation = 0;
    {
      std::lock_guard lock(s->mutex);
      if (s->destroyed) return;
      generation = ++s->loadGeneration;
      s->loaded = false;
    }
    if (s->kind == AdKind::Banner) SyncBanner();
    const AdKindConfig& kind = env.Config().primary.Of(s->kind);
    const AdsEnvironment::LoadFate fate = env.DrawLoad(kind);
    std::string failure;
    if (s->adUnitId.empty())
      failure = "Invalid request: the ad unit id is empty";
    else if (env.Config().offline)
      failure = "Network error";
    else if (!fate.answers)
      return engine::Log::Info(kPrimaryWho + s->Describe() + ": loading (this request will never be answered)");
    else if (!fate.fills)
      failure = "No fill";
    Schedule(failure.empty() ? fate.seconds : kind.loadSeconds, s->id, [this, s, generation, failure] {
      std::lock_guard lock(s->mutex);
      if (s->destroyed || s->loadGeneration != generation) return;
      if (failure.empty()) {
        s->loaded = true;
        engine::Log::Info(kPrimaryWho + s->Describe() + " loaded");
        if (s->onLoaded) s->onLoaded();
      } else {
        engine::Log::Warning(kPrimaryWho + s->Describe() + " failed to load: " + failure);
        if (s->onFailedToLoad) s->onFailedToLoad(failure);
      }
      if (s->kind == AdKind::Banner) bannersChanged = true;
    });
  }

  void Destroy(const std::shared_ptr<AdState>& s) {
    std::function<void()> a, b;
    std::function<void(const std::string&)> c;
    std::function<void(const Reward&)> d;
    {
      std::lock_guard lock(s->mutex);  // waits for a handler running now
      if (s->destroyed) return;
      s->destroyed = true;
      s->loaded = false;
      a = std::move(s->onLoaded);
      b = std::move(s->onClosed);
      c = std::move(s->onFailedToLoad);
      d = std::move(s->onEarnedReward);
    }
    Cancel(s->id);
    if (s->kind == AdKind::Banner) SyncBanner();
  }

  // A full-screen show: its close (and its reward) are raised on the network's thread.
  void Show(const std::shared_ptr<AdState>& s, std::weak_ptr<Network> self) {
    if (s->destroyed) return;
    const std::string what = s->Describe();
    if (!s->loaded) return engine::Log::Warning(kPrimaryWho + what + " is not loaded; nothing shown");
    if (overlay.FullScreenBusy())
      return engine::Log::Warning(kPrimaryWho + what + " not shown: another advert is on screen");
    s->loaded = false;  // an advert shows once per load
    if (env.Chance(env.Config().primary.Of(s->kind).showFailure))
      return engine::Log::Warning(kPrimaryWho + what + " failed to show: the advert could not be displayed");

    auto raise = [self, s](void (*call)(AdState&)) {
      if (auto network = self.lock())
        network->Schedule(0, s->id, [s, call] {
          std::lock_guard lock(s->mutex);
          if (!s->destroyed) call(*s);
        });
    };
    AdOverlay::FullScreen show;
    show.network = adsdk::Network::Primary;
    show.kind = s->kind;
    show.holder = "the primary network's " + what;
    show.onClicked = [what] { engine::Log::Info(kPrimaryWho + what + " clicked (a phone would open the store)"); };
    if (s->kind == AdKind::Rewarded) {
      const Reward reward = env.Config().reward;
      show.onEarned = [self, s, reward] {
        if (auto network = self.lock())
          network->Schedule(0, s->id, [s, reward] {
            std::lock_guard lock(s->mutex);
            if (s->destroyed) return;
            engine::Log::Info(kPrimaryWho + s->Describe() + " earned its reward: " + std::to_string(reward.amount) +
                              " " + reward.type);
            if (s->onEarnedReward) s->onEarnedReward(reward);
          });
      };
    }
    show.onClosed = [raise](bool) {
      raise([](AdState& state) {
        if (state.onClosed) state.onClosed();
      });
    };
    overlay.Open(std::move(show));
  }
};

namespace {

using PrimaryNetwork = StandInPrimary::Network;

// The three ad objects: thin handles over their shared state.
// A late answer finds its object destroyed and is dropped; a call after the network went does nothing.
class Base {
 public:
  Base(std::shared_ptr<PrimaryNetwork> network, std::shared_ptr<AdState> state)
      : network_(std::move(network)), state_(std::move(state)) {}
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;

 protected:
  ~Base() { DestroyState(); }
  void DestroyState() {
    if (auto n = network_.lock())
      n->Destroy(state_);
    else
      state_->destroyed = true;
  }
  void LoadState() {
    if (auto n = network_.lock()) n->Load(state_);
  }
  void ShowState() {
    if (auto n = network_.lock()) n->Show(state_, network_);
  }
  std::weak_ptr<PrimaryNetwork> network_;
  std::shared_ptr<AdState> state_;
};

class Banner final : public PrimaryBanner, Base {
 public:
  using Base::Base;
  void SetOnLoaded(std::function<void()> handler) override { Set(*state_, state_->onLoaded, std::move(handler)); }
  void SetOnFailedToLoad(std::function<void(const std::string& message)> handler) override {
    Set(*state_, state_->onFailedToLoad, std::move(handler));
  }
  void LoadAd(AdRequest) override { LoadState(); }
  void Show() override { SetShown(true); }
  void Hide() override { SetShown(false); }
  void Destroy() override { DestroyState(); }

 private:
  void SetShown(bool shown) {
    if (state_->destroyed) return;
    {
      std::lock_guard lock(state_->mutex);
      state_->shown = shown;
    }
    if (auto n = network_.lock()) n->SyncBanner();
  }
};

class Interstitial final : public PrimaryInterstitial, Base {
 public:
  using Base::Base;
  bool IsLoaded() const override { return state_->loaded; }
  void SetOnClosed(std::function<void()> handler) override { Set(*state_, state_->onClosed, std::move(handler)); }
  void LoadAd(AdRequest) override { LoadState(); }
  void Show() override { ShowState(); }
  void Destroy() override { DestroyState(); }
};

class Rewarded final : public PrimaryRewarded, Base {
 public:
  using Base::Base;
  bool IsLoaded() const override { return state_->loaded; }
  void SetOnEarnedReward(std::function<void(const Reward& reward)> handler) override {
    Set(*state_, state_->onEarnedReward, std::move(handler));
  }
  void SetOnClosed(std::function<void()> handler) override { Set(*state_, state_->onClosed, std::move(handler)); }
  void LoadAd(AdRequest) override { LoadState(); }
  void Show() override { ShowState(); }
  void Destroy() override { DestroyState(); }
};

}  // namespace

StandInPrimary::StandInPrimary(engine::World& world) {
  // Handlers hand their work to the main thread's queue: made first, it outlives this network.
  world.Service<rx::MainThreadQueue>();
  network_ = std::make_shared<PrimaryNetwork>(world, AdsEnvironment::Of(world), AdOverlay::Of(world));
  PrimaryNetwork* n = network_.get();
  n->hook = world.AddFrameHook(engine::FramePhase::Early, [n] { n->EarlyFrame(); });
  n->wake = world.AddWakeSource([n](double& at) { at = std::min(at, n->WakeAt()); });
}

StandInPrimary::~StandInPrimary() {
  network_->hook.Disconnect();
  network_->wake.Disconnect();
  network_->worker.Stop();
}

std::unique_ptr<PrimaryBanner> StandInPrimary::CreateBanner(const std::string& adUnitId, AdSize size,
                                                            AdPosition position) {
  (void)size;  // the smart banner is the one size
  auto state = std::make_shared<AdState>(AdKind::Banner, adUnitId, ++network_->nextId);
  state->position = position;
  network_->banners.push_back(state);
  engine::Log::Info(kPrimaryWho + std::string("banner view created for ad unit ") + Quoted(adUnitId) +
                    " (smart banner, " + (position == AdPosition::Top ? "top" : "bottom") + ")");
  return std::make_unique<Banner>(network_, std::move(state));
}

std::unique_ptr<PrimaryInterstitial> StandInPrimary::CreateInterstitial(const std::string& adUnitId) {
  engine::Log::Info(kPrimaryWho + std::string("interstitial created for ad unit ") + Quoted(adUnitId));
  return std::make_unique<Interstitial>(network_,
                                        std::make_shared<AdState>(AdKind::Interstitial, adUnitId, ++network_->nextId));
}

std::unique_ptr<PrimaryRewarded> StandInPrimary::CreateRewarded(const std::string& adUnitId) {
  engine::Log::Info(kPrimaryWho + std::string("rewarded advert created for ad unit ") + Quoted(adUnitId));
  return std::make_unique<Rewarded>(network_,
                                    std::make_shared<AdState>(AdKind::Rewarded, adUnitId, ++network_->nextId));
}

std::size_t StandInPrimary::Pending() const { return network_->scheduled.size() + network_->worker.Queued(); }

std::thread::id StandInPrimary::EventThread() const { return network_->worker.ThreadId(); }

}  // namespace adsdk
