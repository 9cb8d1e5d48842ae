// Signal, SignalSource and Connection: the engine's one callback type, under every component
// signal, frame hook, widget listener and rx stream. Leans on engine::Log for handlers that throw.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// One connected handler; Slot<Args...> adds the callable.
struct SlotBase {
  SlotBase() = default;
  SlotBase(const SlotBase&) = delete;
  SlotBase& operator=(const SlotBase&) = delete;
  virtual ~SlotBase() = default;
  bool live = true;
};

template <class... Args>
struct Slot final : SlotBase {
  explicit Slot(std::function<void(Args...)> f) : fn(std::move(f)) {}
  std::function<void(Args...)> fn;
};

// The handler list of one signal and its pass bookkeeping. The signal owns it; connections
// hold it weakly, so either may end first. While it is not closed, a slot is freed only
// through its own connection, so a connection's slot pointer is valid as long as the core
// lives and is open.
struct SignalCore {
  explicit SignalCore(const char* o) : origin(o) {}
  SignalCore(const SignalCore&) = delete;
  SignalCore& operator=(const SignalCore&) = delete;

  std::vector<std::unique_ptr<SlotBase>> slots;
  const char* origin;  // names the signal in the log line of a handler that threw
  int depth = 0;       // passes running, nested ones included
  bool hasDead = false;
  bool closed = false;
  // Kept by a close during a pass, let go when the outermost pass ends.
  std::shared_ptr<SignalCore> keepSelf;
  std::shared_ptr<void> keepState;

  // Marks the slot dead; erases it at once when no pass runs.
  void Remove(SlotBase* slot);
  std::size_t LiveCount() const;
  // Takes the dead slots out of the list; the caller frees them once the list is whole.
  std::vector<std::unique_ptr<SlotBase>> TakeDead();
  // The outermost pass has ended: frees what it left behind. May free the core itself.
  void EndOuterPass();
  // Logs the exception being handled, from inside a catch block.
  void LogThrown() const;
  // No handler is called again. During a pass, `self` and `state` are kept until it ends.
  static void Close(std::shared_ptr<SignalCore> self, std::shared_ptr<void> state);
};

// One pass over a core: counts it, and the outermost one cleans up as it ends.
class PassScope {
 public:
  explicit PassScope(SignalCore& core) : core_(core) { ++core_.depth; }
  ~PassScope() {
    if (--core_.depth > 0 || (!core_.hasDead && !core_.keepSelf && !core_.keepState)) return;
    core_.EndOuterPass();  // may free the core: nothing touches it after this line
  }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;

 private:
  SignalCore& core_;
};

// Small enough to inline into a pass's loop; the logging stays out of line.
template <class Fn, class... Args>
void CallGuarded(const SignalCore& core, Fn& fn, Args&... args) {
  try {
    fn(args...);
  } catch (...) {
    core.LogThrown();
  }
}

}  // namespace detail

// The token of one connected handler: destroying it, or Disconnect(), disconnects the handler.
// Move-only; an empty (default or moved-from) one does nothing. It may outlive its signal (it
// then does nothing) and the signal may outlive it. Disconnecting from inside the handler's own
// call is safe: the call finishes, its callable is kept until the outermost pass ends, and it is
// never called again. Main thread only, like the signals.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  ~Connection() { Disconnect(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept : core_(std::move(other.core_)), slot_(std::exchange(other.slot_, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      core_ = std::move(other.core_);
      slot_ = std::exchange(other.slot_, nullptr);
    }
    return *this;
  }

  void Disconnect();
  // The handler is still connected to a live signal: a pass would call it.
  bool Connected() const;
  // Not yet disconnected nor handed on, even if the signal has ended since.
  bool Held() const { return slot_ != nullptr; }

 private:
  template <class... Args>
  friend class Signal;
  template <class... Args>
  friend class SignalSource;

  Connection(const std::shared_ptr<detail::SignalCore>& core, detail::SlotBase* slot) : core_(core), slot_(slot) {}
  // The slot, when this token holds a live handler of `core`; else null.
  detail::SlotBase* LiveSlotOf(const std::shared_ptr<detail::SignalCore>& core) const;

  std::weak_ptr<detail::SignalCore> core_;
  detail::SlotBase* slot_ = nullptr;
};

// Where others connect: an owner keeps the SignalSource that publishes and hands out only this
// base, so connecting is open and publishing stays with the owner. Handlers are called in
// connection order. The rules of a pass (one Emit):
// - it calls the handlers connected when it began; one connected during the pass waits for
//   the next one;
// - a handler disconnected during the pass is not called again, even by that pass; its
//   callable is kept until the outermost pass ends, so a handler may disconnect itself;
// - an exception from a handler is logged as "<origin>: a handler threw: <what>" and the
//   pass goes on;
// - an Emit from inside a handler runs a nested pass to its end, then the outer pass goes on;
// - the signal may be destroyed from inside its own pass: no handler is called after that.
// A steady pass allocates nothing. Main thread only.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Keep the token: the handler stays connected while it lives. An empty `fn`, or a signal
  // that has been closed, gives an empty token.
  Connection Connect(Handler fn) {
    if (!fn || core_->closed) return {};
    auto slot = std::make_unique<detail::Slot<Args...>>(std::move(fn));
    detail::SlotBase* raw = slot.get();
    core_->slots.push_back(std::move(slot));
    return Connection(core_, raw);
  }

  // Handlers connected now, not counting those disconnected during a running pass.
  std::size_t ConnectionCount() const { return core_->LiveCount(); }

 protected:
  explicit Signal(const char* origin) : core_(std::make_shared<detail::SignalCore>(origin)) {}
  ~Signal() = default;

  std::shared_ptr<detail::SignalCore> core_;
};

// The publishing side, kept by the owner. Not copyable nor movable: connections refer to it.
template <class... Args>
class SignalSource : public Signal<Args...> {
 public:
  SignalSource() : SignalSource("engine") {}
  // `origin` (a literal, or text that outlives the source) names it in the log.
  explicit SignalSource(const char* origin) : Signal<Args...>(origin) {}
  ~SignalSource() { detail::SignalCore::Close(std::move(this->core_), nullptr); }

  // One pass over the handlers; see Signal for its rules.
  void Emit(Args... args) {
    Run(
        *this->core_, [] { return false; }, args...);
  }
  // The same pass, ended after any handler once `stop()` holds (a newer value superseded it).
  template <class Stop>
  void EmitUntil(Stop stop, Args... args) {
    Run(*this->core_, stop, args...);
  }
  // Calls only `connection`'s handler, as a pass of its own, if it is connected here: a new
  // subscriber hearing the current value.
  void EmitTo(const Connection& connection, Args... args) {
    detail::SignalCore& core = *this->core_;
    detail::SlotBase* slot = connection.LiveSlotOf(this->core_);
    if (!slot) return;
    detail::PassScope pass(core);
    detail::CallGuarded(core, static_cast<detail::Slot<Args...>*>(slot)->fn, args...);
  }

  // For an owner whose state, this source included, lives in a shared_ptr and may end while
  // one of this source's passes runs (a handler destroying it): no handler is called again,
  // and `state` is let go when the outermost pass ends, at once if none runs.
  void Close(std::shared_ptr<void> state) { detail::SignalCore::Close(this->core_, std::move(state)); }

 private:
  // Touches only the core, never `this`: a handler may destroy the source.
  template <class Stop>
  static void Run(detail::SignalCore& core, Stop stop, Args&... args) {
    const std::size_t count = core.slots.size();
    if (count == 0) return;
    detail::PassScope pass(core);
    for (std::size_t i = 0; i < count; ++i) {
      detail::SlotBase& slot = *core.slots[i];
      if (!slot.live) continue;
      detail::CallGuarded(core, static_cast<detail::Slot<Args...>&>(slot).fn, args...);
      if (core.closed || stop()) break;
    }
  }
};

}  // namespace engine
