// The secondary network: its start, its placements, its banner, all answered from a frame hook.
#include "platform/adsdk/StandInSecondary.h"

#include <algorithm>
#include <limits>

#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace adsdk {
namespace {

// Requests become closures with a due moment on one queue, and a hook in the Early phase runs
// those whose moment has come. Initialize takes init_ through Pending to Done or Failed, and loads
// asked for while it is Pending are parked until that answer. A load that fills puts its placement
// in ready_; Show takes it out again and hands the overlay a full-screen advert, whose callbacks
// return through the same queue. The banner has its own loaded and shown flags, with a generation
// number to discard outdated answers.
constexpr const char* kSecondaryWho = "secondary ads: ";

}  // namespace

StandInSecondary::StandInSecondary(engine::World& world)
    : world_(world), env_(AdsEnvironment::Of(world)), overlay_(AdOverlay::Of(world)) {
  hook_ = world_.AddFrameHook(engine::FramePhase::Early, [this] { EarlyFrame(); });
  // Lowers `at` to the earliest moment a queued event needs; an empty queue leaves it as it was.
  wake_ = world_.AddWakeSource([this](double& at) {
    for (const Event& e : events_) at = std::min(at, env_.WakeAt(e.due));
  });
}

StandInSecondary::~StandInSecondary() = default;

void StandInSecondary::Later(float seconds, std::function<void()> deliver) {
  // The running number settles ties, so two answers due at the same moment run in the order they
  // were queued.
  events_.push_back({env_.After(seconds), nextOrder_++, std::move(deliver)});
}

void StandInSecondary::EarlyFrame() {
  if (events_.empty()) return;
  // What falls due now, in the order it fell due; what it asks for waits for a later frame.
  std::vector<Event> due;
  // Events not yet due stay in front and the due ones form the tail. That tail leaves events_
  // before anything runs, because a listener may ask for more and Later would then push onto the
  // vector being walked.
  auto split =
      std::stable_partition(events_.begin(), events_.end(), [&](const Event& e) { return !env_.Reached(e.due); });
  std::move(split, events_.end(), std::back_inserter(due));
  events_.erase(split, events_.end());
  // Frame first, then steady time, then queue order: with equal times, frames 7, 5, 5 with orders
  // 0, 3, 1 run as orders 1, 3, 0.
  std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) {
    return a.due.frame != b.due.frame         ? a.due.frame < b.due.frame
           : a.due.realtime != b.due.realtime ? a.due.realtime < b.due.realtime
                                              : a.order < b.order;
  });
  for (Event& e : due) engine::World::Guard("secondary ads listener", nullptr, e.deliver);
}

std::optional<AdKind> StandInSecondary::KindOf(const std::string& placementId) const {
  const auto it = env_.Config().placements.find(placementId);
  if (it == env_.Config().placements.end()) return std::nullopt;
  return it->second;
}

float StandInSecondary::LoadSeconds(const std::string& placementId) const {
  // An empty or unknown placement borrows the interstitial's load time, so that its failure still
  // has a delay.
  return env_.Config().secondary.Of(KindOf(placementId).value_or(AdKind::Interstitial)).loadSeconds;
}

// ---- initialisation

void StandInSecondary::Initialize(const std::string& gameId, bool testMode,
                                  std::weak_ptr<InitializationListener> listener) {
  engine::Log::Info(std::string(kSecondaryWho) + "initialising with game id " + Quoted(gameId) + ", test mode " +
                    (testMode ? "on" : "off"));
  // Once initialised, a repeated call answers only its own listener and draws nothing from the
  // environment.
  if (init_ == Init::Done) {
    Later(0, [listener] {
      if (auto l = listener.lock()) l->OnInitializationComplete();
    });
    return;
  }
  initListeners_.push_back(std::move(listener));
  // A call made while one is pending joins the list and shares its answer; its own game id is only
  // logged. After a failure the call goes on from here and starts afresh.
  if (init_ == Init::Pending) return;
  init_ = Init::Pending;
  const InitializationConfig& c = env_.Config().initialization;
  // Both draws come before the branches, so a start with an empty id or offline uses up as many as
  // any other.
  const bool silent = env_.Chance(c.neverAnswers);
  const bool fails = env_.Chance(c.failure);
  const std::uint64_t generation = ++initGeneration_;
  // The order sets which reason wins: an empty id before being offline, and both before silence,
  // so those two are answered even when `silent` was drawn.
  if (gameId.empty()) {
    Later(c.seconds, [this, generation] {
      if (generation == initGeneration_)
        InitializationAnswered(false, InitializationError::InvalidArgument, "The game id is empty");
    });
  } else if (env_.Config().offline) {
    Later(c.seconds, [this, generation] {
      if (generation == initGeneration_)
        InitializationAnswered(false, InitializationError::InternalError, "No internet connection");
    });
  } else if (silent) {
    // Nothing is queued, so init_ stays Pending: later Initialize calls only add listeners and
    // loads stay parked.
    engine::Log::Info(std::string(kSecondaryWho) + "(the initialisation will never be answered)");
  } else {
    Later(c.seconds, [this, generation, fails] {
      if (generation != initGeneration_) return;
      if (fails)
        InitializationAnswered(false, InitializationError::InternalError, "Initialization failed on the server");
      else
        InitializationAnswered(true, InitializationError::Unknown, {});
    });
  }
}

void StandInSecondary::InitializationAnswered(bool ok, InitializationError error, const std::string& message) {
  // Set before the listeners run, so one that calls Load or IsInitialized from its callback meets
  // the new state.
  init_ = ok ? Init::Done : Init::Failed;
  if (ok)
    engine::Log::Info(std::string(kSecondaryWho) + "initialised");
  else
    engine::Log::Warning(std::string(kSecondaryWho) + "initialisation failed: " + std::string(Name(error)) + " - " +
                         message);
  // Both lists are emptied into locals first. A listener that retries from OnInitializationFailed
  // adds itself to initListeners_ again, and that entry must wait for the next answer, not join
  // this loop.
  auto listeners = std::move(initListeners_);
  initListeners_.clear();
  auto waiting = std::move(waitingLoads_);
  waitingLoads_.clear();
  for (auto& weak : listeners)
    if (auto l = weak.lock())
      engine::World::Guard("secondary ads listener", nullptr, [&] {
        if (ok)
          l->OnInitializationComplete();
        else
          l->OnInitializationFailed(error, message);
      });
  // Loads asked for meanwhile go ahead now, or fail with the start.
  for (WaitingLoad& w : waiting) {
    // Decided by `ok` and not by init_, which a listener's retry may just have set back to
    // Pending.
    if (ok)
      StartLoad(w.placementId, std::move(w.listener));
    else
      FailLoad(w.placementId, std::move(w.listener), LoadError::InitializeFailed, "Initialization failed");
  }
}

// ---- placements

void StandInSecondary::FailLoad(const std::string& placementId, std::weak_ptr<LoadListener> listener, LoadError error,
                                std::string message) {
  Later(LoadSeconds(placementId), [placementId, listener, error, message] {
    engine::Log::Warning(std::string(kSecondaryWho) + Quoted(placementId) +
                         " failed to load: " + std::string(Name(error)) + " - " + message);
    if (auto l = listener.lock()) l->OnAdFailedToLoad(placementId, error, message);
  });
}

void StandInSecondary::Load(const std::string& placementId, std::weak_ptr<LoadListener> listener) {
  // The placement is checked before the start, so a wrong id reports InvalidArgument even when
  // nothing was initialised. It also means that a parked load is known to name a configured
  // placement that is not a banner.
  if (placementId.empty())
    return FailLoad(placementId, std::move(listener), LoadError::InvalidArgument, "The placement id is empty");
  const std::optional<AdKind> kind = KindOf(placementId);
  if (!kind || *kind == AdKind::Banner)
    return FailLoad(placementId, std::move(listener), LoadError::InvalidArgument,
                    "Placement " + Quoted(placementId) + (kind ? " is a banner placement" : " is not configured"));
  switch (init_) {
    case Init::NotStarted:
      return FailLoad(placementId, std::move(listener), LoadError::InitializeFailed, "The SDK is not initialized");
    case Init::Failed:
      return FailLoad(placementId, std::move(listener), LoadError::InitializeFailed, "Initialization failed");
    case Init::Pending: waitingLoads_.push_back({placementId, std::move(listener)}); return;
    case Init::Done: StartLoad(placementId, std::move(listener)); return;
  }
}

void StandInSecondary::StartLoad(const std::string& placementId, std::weak_ptr<LoadListener> listener) {
  // KindOf is dereferenced unchecked: both ways here, directly from Load and by way of
  // waitingLoads_, have passed Load's placement checks.
  const AdsEnvironment::LoadFate fate = env_.DrawLoad(env_.Config().secondary.Of(*KindOf(placementId)));
  if (!fate.answers) return;  // never answered: the listener waits
  if (!fate.fills)
    return FailLoad(placementId, std::move(listener), LoadError::NoFill,
                    "No fill for placement " + Quoted(placementId));
  Later(fate.seconds, [this, placementId, listener] {
    // Marked ready before the listener is told, so OnAdLoaded may call Show at once. As ready_ is
    // a set, two loads of one placement before a show still allow only one show.
    ready_.insert(placementId);
    engine::Log::Info(std::string(kSecondaryWho) + Quoted(placementId) + " loaded");
    if (auto l = listener.lock()) l->OnAdLoaded(placementId);
  });
}

void StandInSecondary::Show(const std::string& placementId, std::weak_ptr<ShowListener> listener) {
  // Refusals go through the queue as well, so the caller hears of them in a later frame and not
  // inside Show.
  auto fail = [this, placementId, listener](ShowError error, std::string message) {
    Later(0, [placementId, listener, error, message] {
      engine::Log::Warning(std::string(kSecondaryWho) + "showing " + Quoted(placementId) +
                           " failed: " + std::string(Name(error)) + " - " + message);
      if (auto l = listener.lock()) l->OnAdShowFailure(placementId, error, message);
    });
  };
  const std::optional<AdKind> kind = KindOf(placementId);
  if (init_ != Init::Done) return fail(ShowError::NotInitialized, "The SDK is not initialized");
  if (!kind || *kind == AdKind::Banner)
    return fail(ShowError::InvalidArgument,
                "Placement " + Quoted(placementId) + (kind ? " is a banner placement" : " is not configured"));
  // Tested before the placement is taken from ready_, so an advert refused because another is
  // showing can be shown later without a new load.
  if (overlay_.FullScreenBusy()) return fail(ShowError::AlreadyShowing, "An advert is already showing");
  if (!ready_.contains(placementId))
    return fail(ShowError::NotReady, "Placement " + Quoted(placementId) + " is not ready");
  ready_.erase(placementId);  // a placement shows once per load
  // The load is already used up here, so after a player failure the placement has to be loaded
  // again.
  if (env_.Chance(env_.Config().secondary.Of(*kind).showFailure))
    return fail(ShowError::VideoPlayerError, "The video player could not play the advert");

  std::weak_ptr<bool> alive = alive_;
  // The overlay's callbacks come on the main thread; the listener hears them from the hook.
  auto later = [this, alive](std::function<void()> deliver) {
    // Once this network is gone the lock fails and the event is dropped before `this` is used.
    if (alive.lock()) Later(0, std::move(deliver));
  };
  AdOverlay::FullScreen show;
  show.network = Network::Secondary;
  show.kind = *kind;
  show.holder = "the secondary network's " + Quoted(placementId);
  show.onOpened = [later, placementId, listener] {
    later([placementId, listener] {
      if (auto l = listener.lock()) l->OnAdShowStart(placementId);
    });
  };
  show.onClicked = [later, placementId, listener] {
    engine::Log::Info(std::string(kSecondaryWho) + Quoted(placementId) + " clicked (a phone would open the store)");
    later([placementId, listener] {
      if (auto l = listener.lock()) l->OnAdShowClick(placementId);
    });
  };
  show.onClosed = [later, placementId, listener](bool completed) {
    later([placementId, listener, completed] {
      if (auto l = listener.lock())
        l->OnAdShowComplete(placementId, completed ? ShowCompletionState::Completed : ShowCompletionState::Skipped);
    });
  };
  overlay_.Open(std::move(show));
}

// ---- banner

void StandInSecondary::SetBannerPosition(BannerPosition position) {
  // Kept even when no banner is up, for the next ShowBanner to use; a visible one is shown again
  // at its new place.
  bannerPosition_ = position;
  if (bannerShown_) overlay_.ShowBanner(Network::Secondary, PlaceOf(bannerPosition_));
}

void StandInSecondary::LoadBanner(const std::string& placementId, std::function<void()> onLoaded,
                                  std::function<void(const std::string& message)> onError) {
  // Raised before any check, so even a load that is bound to fail replaces the one before it. If
  // load A took 1 and load B took 2, A's answer finds 1 != 2 and calls neither callback. A banner
  // already loaded stays usable meanwhile.
  const std::uint64_t generation = ++bannerGeneration_;
  const float seconds = env_.Config().secondary.banner.loadSeconds;
  auto error = [this, generation, seconds, onError](std::string message) {
    Later(seconds, [this, generation, onError, message] {
      if (generation != bannerGeneration_) return;
      engine::Log::Warning(std::string(kSecondaryWho) + "banner failed to load: " + message);
      if (onError) onError(message);
    });
  };
  const std::optional<AdKind> kind = KindOf(placementId);
  if (placementId.empty()) return error("The placement id is empty");
  // An empty optional never equals Banner, so this catches unconfigured placements too, and the
  // message tells the two apart.
  if (kind != AdKind::Banner)
    return error("Placement " + Quoted(placementId) + (kind ? " is not a banner placement" : " is not configured"));
  if (init_ != Init::Done) return error("The SDK is not initialized");
  const AdsEnvironment::LoadFate fate = env_.DrawLoad(env_.Config().secondary.banner);
  if (!fate.answers) return;
  if (!fate.fills) return error("No fill for banner " + Quoted(placementId));
  Later(fate.seconds, [this, generation, placementId, onLoaded] {
    if (generation != bannerGeneration_) return;
    // Set before onLoaded runs, so that the callback may call ShowBanner directly.
    bannerLoaded_ = true;
    bannerPlacement_ = placementId;
    engine::Log::Info(std::string(kSecondaryWho) + "banner " + Quoted(placementId) + " loaded");
    if (onLoaded) onLoaded();
  });
}

void StandInSecondary::ShowBanner(const std::string& placementId) {
  // Only the placement of the latest successful load can be shown, since a new one overwrites
  // bannerPlacement_.
  if (!bannerLoaded_ || placementId != bannerPlacement_) {
    engine::Log::Warning(std::string(kSecondaryWho) + "banner " + Quoted(placementId) +
                         " is not loaded; nothing shown");
    return;
  }
  bannerShown_ = true;
  overlay_.ShowBanner(Network::Secondary, PlaceOf(bannerPosition_));
}

void StandInSecondary::HideBanner(bool destroy) {
  bannerShown_ = false;
  overlay_.HideBanner(Network::Secondary);
  // A plain hide keeps the banner loaded, and ShowBanner can bring it back; after a destroy it
  // must be loaded anew.
  if (destroy) {
    bannerLoaded_ = false;
    bannerPlacement_.clear();
    ++bannerGeneration_;
  }
}

}  // namespace adsdk
