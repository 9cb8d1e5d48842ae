// The untyped half of Signal: removing handlers, the end of a pass, closing, tokens.
// Leans on engine::Log.
#include "platform/engine/core/Signal.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/core/Log.h"

namespace engine {
namespace detail {

void SignalCore::Remove(SlotBase* slot) {
  if (closed || !slot->live) return;
  slot->live = false;
  if (depth > 0) {
    hasDead = true;
    return;
  }
  auto it = std::find_if(slots.begin(), slots.end(), [slot](const auto& s) { return s.get() == slot; });
  if (it == slots.end()) return;
  std::unique_ptr<SlotBase> dying = std::move(*it);
  slots.erase(it);
  // `dying` is freed here, with the list whole again: its callable may disconnect others.
}

std::size_t SignalCore::LiveCount() const {
  return static_cast<std::size_t>(std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s->live; }));
}

std::vector<std::unique_ptr<SlotBase>> SignalCore::TakeDead() {
  std::vector<std::unique_ptr<SlotBase>> dead;
  if (!hasDead) return dead;
  hasDead = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]->live)
      dead.push_back(std::move(slots[i]));
    else if (kept++ != i)
      slots[kept - 1] = std::move(slots[i]);
  }
  slots.resize(kept);
  return dead;
}

void SignalCore::EndOuterPass() {
  std::shared_ptr<SignalCore> self = std::move(keepSelf);
  std::shared_ptr<void> state = std::move(keepState);
  std::vector<std::unique_ptr<SlotBase>> dead = TakeDead();
  // Nothing touches this core from here on. Freed in reverse order: the dead callables (which
  // may do anything), then the owner's state, then the core's own hold on itself.
}

void SignalCore::Close(std::shared_ptr<SignalCore> self, std::shared_ptr<void> state) {
  SignalCore& core = *self;
  if (!core.closed) {
    core.closed = true;
    for (auto& s : core.slots) s->live = false;
    core.hasDead = true;
  }
  if (core.depth > 0) {
    core.keepSelf = std::move(self);
    if (state) core.keepState = std::move(state);
    return;
  }
  std::vector<std::unique_ptr<SlotBase>> dead = core.TakeDead();
  // `dead` is freed first, then `state`, then `self`.
}

void SignalCore::LogThrown() const { Log::Thrown(std::string(origin) + ": a handler threw"); }

}  // namespace detail

void Connection::Disconnect() {
  detail::SlotBase* slot = std::exchange(slot_, nullptr);
  if (!slot) return;
  // Nothing touches this token after Remove: the callable freed there may own it.
  if (std::shared_ptr<detail::SignalCore> core = std::exchange(core_, {}).lock()) core->Remove(slot);
}

bool Connection::Connected() const {
  if (!slot_) return false;
  const std::shared_ptr<detail::SignalCore> core = core_.lock();
  return core && !core->closed && slot_->live;
}

detail::SlotBase* Connection::LiveSlotOf(const std::shared_ptr<detail::SignalCore>& core) const {
  if (!slot_ || core->closed || core_.owner_before(core) || core.owner_before(core_)) return nullptr;
  return slot_->live ? slot_ : nullptr;
}

}  // namespace engine
