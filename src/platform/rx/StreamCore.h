// The handler list behind every stream: ordered delivery that tolerates subscribing, disposing
// and publishing from inside a handler. Leans on Subscription and engine::Log.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/rx/Subscription.h"

namespace rx {

// The value of a stream that carries no value: a bare tick.
struct Unit {
  bool operator==(const Unit&) const = default;
};

namespace detail {

// Rules, for every stream built on it:
// - a pass calls the handlers present when it began, in subscription order;
// - a handler added during a pass is not called by that pass;
// - a handler removed during a pass is not called again, even by that pass; its callable is
//   kept until the outermost pass ends, so a handler may dispose itself;
// - an exception from a handler is logged and the pass goes on.
// Owned through a shared_ptr; subscriptions hold it weakly, so they may outlive it.
template <class T>
class StreamCore {
 public:
  using Handler = std::function<void(const T&)>;
  struct Node {
    Handler fn;
    bool live = true;
  };

  StreamCore() = default;
  StreamCore(const StreamCore&) = delete;
  StreamCore& operator=(const StreamCore&) = delete;

  // The node stays at this address until it is removed.
  Node* Add(Handler fn) {
    nodes_.push_back(std::make_unique<Node>(Node{std::move(fn)}));
    return nodes_.back().get();
  }

  void Remove(Node* node) {
    node->live = false;
    if (depth_ > 0) {
      hasDead_ = true;
      return;
    }
    std::erase_if(nodes_, [node](const auto& n) { return n.get() == node; });
  }

  // One pass over the handlers present now; stops after any handler once `superseded()` holds.
  template <class Superseded>
  void Notify(const T& value, Superseded superseded) {
    Pass pass(*this);
    const std::size_t count = nodes_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Node& node = *nodes_[i];
      if (!node.live) continue;
      Call(node, value);
      if (closed_ || superseded()) break;
    }
  }
  void Notify(const T& value) {
    Notify(value, [] { return false; });
  }

  // Calls one handler, as a pass of its own (a new subscriber hearing the current value).
  void NotifyOne(Node& node, const T& value) {
    Pass pass(*this);
    if (node.live) Call(node, value);
  }

  std::size_t LiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(nodes_.begin(), nodes_.end(), [](const auto& n) { return n->live; }));
  }

  // The owner is going away: no handler is called again. When a pass is running, `self` (the
  // owner's reference to this core) is kept until the outermost pass has ended.
  void Close(std::shared_ptr<void> self) {
    closed_ = true;
    for (auto& n : nodes_) n->live = false;
    hasDead_ = true;
    if (depth_ > 0) keepAlive_ = std::move(self);
  }

  // A subscription that removes `node` while this core lives.
  static Subscription Attach(const std::shared_ptr<StreamCore>& core, Node* node) {
    return Subscription([weak = std::weak_ptr<StreamCore>(core), node] {
      if (auto c = weak.lock()) c->Remove(node);
    });
  }

 private:
  struct Pass {
    explicit Pass(StreamCore& c) : core(c) { ++core.depth_; }
    ~Pass() {
      if (--core.depth_ > 0) return;
      if (core.hasDead_) {
        core.hasDead_ = false;
        std::erase_if(core.nodes_, [](const auto& n) { return !n->live; });
      }
      // May destroy the core: nothing touches it after this line.
      std::shared_ptr<void> last = std::move(core.keepAlive_);
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    StreamCore& core;
  };

  static void Call(Node& node, const T& value) {
    try {
      node.fn(value);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("rx: a handler threw: ") + e.what());
    } catch (...) {
      engine::Log::Error("rx: a handler threw");
    }
  }

  std::vector<std::unique_ptr<Node>> nodes_;
  int depth_ = 0;
  bool hasDead_ = false;
  bool closed_ = false;
  std::shared_ptr<void> keepAlive_;
};

}  // namespace detail
}  // namespace rx
