// A list of callbacks with ids, called in order of adding: the listeners of the engine's
// widgets (clicks, value changes, relayed pointer events). Leans on nothing but the library.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// A listener removed while the list is being called is not called by that pass; one added
// while it is being called waits for the next. Listeners may add and remove listeners.
template <class... Args>
class ListenerList {
 public:
  using Id = std::uint64_t;

  Id Add(std::function<void(Args...)> fn) {
    listeners_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void Remove(Id id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
  }
  void Clear() { listeners_.clear(); }
  std::size_t Size() const { return listeners_.size(); }

  void Invoke(Args... args) {
    std::vector<Id> ids;
    ids.reserve(listeners_.size());
    for (const Listener& l : listeners_) ids.push_back(l.id);
    for (Id id : ids) {
      auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
      if (it == listeners_.end() || !it->fn) continue;
      auto fn = it->fn;  // the call may remove this very listener
      fn(args...);
    }
  }

 private:
  struct Listener {
    Id id;
    std::function<void(Args...)> fn;
  };
  std::vector<Listener> listeners_;
  Id nextId_ = 0;
};

}  // namespace engine
