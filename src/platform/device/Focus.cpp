// Holds on the app's focus and the window's own; a change goes to World::SetFocus.
#include "platform/device/Focus.h"

#include <algorithm>
#include <utility>

#include "platform/engine/scene/World.h"

namespace device {

// Combines the window's focus flag with a list of holders into one answer for the world.
// SetWindowFocus, Take and Release each change the shared state and then call Tell, which passes
// the combined result on. Focus owns that state, while a Hold has only a weak pointer and an id,
// so a hold that outlives Focus finds nothing to release.
Focus::Focus(engine::World& world) : state_(std::make_shared<State>()) { state_->world = &world; }

Focus& Focus::Of(engine::World& world) { return world.Service<Focus>(); }

void Focus::State::Tell() const { world->SetFocus(HasFocus()); }

void Focus::SetWindowFocus(bool hasFocus) {
  state_->window = hasFocus;
  state_->Tell();
}

bool Focus::WindowHasFocus() const { return state_->window; }

bool Focus::HasFocus() const { return state_->HasFocus(); }

Focus::Hold Focus::Take(std::string holder) {
  // Incremented before use, so ids start at 1 and 0 is left to mean an empty hold.
  const std::uint64_t id = ++state_->nextId;
  state_->holders.emplace_back(id, std::move(holder));
  state_->Tell();
  return Hold(state_, id);
}

std::vector<std::string> Focus::Holders() const {
  std::vector<std::string> names;
  for (const auto& [id, name] : state_->holders) names.push_back(name);
  return names;
}

Focus::Hold::Hold(Hold&& other) noexcept : state_(std::move(other.state_)), id_(other.id_) { other.id_ = 0; }

Focus::Hold& Focus::Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    // The old entry must go first; once its id is overwritten, nothing could remove it from the
    // list.
    Release();
    state_ = std::move(other.state_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void Focus::Hold::Release() {
  const std::shared_ptr<State> state = state_.lock();
  // Both members are cleared before Tell runs, so a second Release, even one made during that
  // call, returns early.
  state_.reset();
  const std::uint64_t id = std::exchange(id_, 0);
  if (!state || id == 0) return;
  auto& holders = state->holders;
  holders.erase(std::remove_if(holders.begin(), holders.end(), [&](const auto& h) { return h.first == id; }),
                holders.end());
  state->Tell();
}

bool Focus::Hold::Holding() const { return id_ != 0 && !state_.expired(); }

}  // namespace device
