// The routine scheduler: coroutine slots, their waits and the two passes of each frame.
#include "platform/engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <limits>

#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace engine {

// Keeps each started coroutine in its own heap-allocated slot and resumes it when its wait is
// over. Start runs the first step at once; the wait types then suspend through SuspendOn, which
// writes the wait into the promise, and Pass asks Due twice a frame whether to resume. Stopping
// never removes a slot: that happens at the end of a pass, so indexes hold while routines start
// and stop one another. NextWake reads the same waits to tell the world how long it may idle.
struct RoutineScheduler::Slot {
  Routine::Handle handle;
  Component* owner;
  std::string name;
  bool alive = true;
  bool running = false;
};

RoutineScheduler::RoutineScheduler(World& world)
    : world_(world),
      passHook_(world.AddFrameHook(FramePhase::Routines, [this] { Pass(false); })),
      endOfFrameHook_(world.AddFrameHook(FramePhase::EndOfFrameRoutines, [this] { Pass(true); })),
      wake_(world.AddWakeSource([this](double& at) { at = std::min(at, NextWake()); })) {}

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : slots_)
    if (s->handle) s->handle.destroy();
}

// Resumes one slot; destroys the coroutine when it finished or was stopped meanwhile.
void RoutineScheduler::Resume(Slot& s) {
  // While this is set, Stop only clears alive: destroying a coroutine that is not suspended is
  // undefined, so a routine that stops itself is freed below, once it has suspended again.
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (!s.alive || s.handle.done()) {
    s.handle.destroy();
    s.handle = {};
    s.alive = false;
  }
}

void RoutineScheduler::Start(Component& owner, std::string name, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  if (!owner.IsActiveAndEnabled()) {
    h.destroy();  // an inactive component runs no routine
    return;
  }
  // Set before the first step, because SuspendOn reads the clock through it. The slot is listed
  // before that step too, so the routine can already be found and stopped by name.
  h.promise().world = &world_;
  slots_.push_back(std::make_unique<Slot>(Slot{h, &owner, std::move(name)}));
  Resume(*slots_.back());
}

void RoutineScheduler::Stop(Slot& s) {
  if (!s.alive) return;
  s.alive = false;
  if (!s.running && s.handle) {
    s.handle.destroy();
    s.handle = {};
  }
}

void RoutineScheduler::StopNamed(const Component& owner, std::string_view name) {
  for (auto& s : slots_)
    if (s->alive && s->owner == &owner && s->name == name) Stop(*s);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& s : slots_)
    if (s->alive && s->owner == &owner) Stop(*s);
}

bool RoutineScheduler::Running(const Component& owner, std::string_view name) const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [&](const auto& s) { return s->alive && s->owner == &owner && s->name == name; });
}

bool RoutineScheduler::Due(const RoutineWait& w, bool endOfFrame) const {
  const Clock& c = world_.GetClock();
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  // A timed wait lasts at least until the next frame: even Wait(0) fails here while the frame
  // count is still the one noted at suspension.
  if (w.kind == WaitKind::EndOfFrame || c.frameCount <= w.suspendFrame) return false;
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::Scaled: return c.time >= w.until;
    case WaitKind::Real: return c.realtime >= w.until;
    case WaitKind::Until: return !w.condition || w.condition();
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

double RoutineScheduler::NextWake() const {
  const Clock& c = world_.GetClock();
  double next = std::numeric_limits<double>::infinity();
  for (const auto& s : slots_) {
    if (!s->alive || !s->handle) continue;
    const RoutineWait& w = s->handle.promise().wait;
    switch (w.kind) {
      case WaitKind::Real: next = std::min(next, w.until); break;
      // Game time runs at the time scale; standing still, it never gets there.
      case WaitKind::Scaled:
        if (c.time >= w.until) return c.realtime;
        // The remaining game time is turned into real time: with realtime 100, 1 second of game
        // time left and a scale of 0.5, the wake time is 100 + 1 / 0.5 = 102.
        if (c.timeScale > 0) next = std::min(next, c.realtime + (w.until - c.time) / c.timeScale);
        break;
      default: return c.realtime;  // the next frame, or a condition asked every frame
    }
  }
  return next;
}

void RoutineScheduler::Pass(bool endOfFrame) {
  // Slots added while the pass runs lie beyond n: they had their first step in Start and are first
  // looked at in a later pass.
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Slot& s = *slots_[i];
    // Due must come last: a stopped slot may have no coroutine left whose promise could be read.
    if (!s.alive || s.running || !Due(s.handle.promise().wait, endOfFrame)) continue;
    Resume(s);
  }
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s->alive && !s->running; }),
               slots_.end());
}

// When this returns, the coroutine moves on to its final suspend point, so Resume finds it done
// and frees it.
void Routine::promise_type::unhandled_exception() { World::ReportFault("routine", nullptr); }

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition) {
  auto& p = h.promise();
  const Clock& c = p.world->GetClock();
  p.wait.kind = kind;
  p.wait.suspendFrame = c.frameCount;
  p.wait.condition = std::move(condition);
  p.wait.until = kind == WaitKind::Real ? c.realtime + seconds : c.time + seconds;
}
}  // namespace detail

void Component::StartRoutine(std::string name, Routine routine) {
  GetWorld().Service<RoutineScheduler>().Start(*this, std::move(name), std::move(routine));
}
void Component::StopRoutine(std::string_view name) {
  if (auto* r = GetWorld().ExistingService<RoutineScheduler>()) r->StopNamed(*this, name);
}
void Component::StopAllRoutines() {
  if (auto* r = GetWorld().ExistingService<RoutineScheduler>()) r->StopAll(*this);
}
bool Component::IsRoutineRunning(std::string_view name) const {
  auto* r = GetWorld().ExistingService<RoutineScheduler>();
  return r && r->Running(*this, name);
}

}  // namespace engine
