// Quitting the app from inside it: a component asks, and the host ends its frame loop after
// the current frame, closes what it opened (the settings store with the world) and exits with
// code 0. One per world; tests read Requested.
#pragma once

namespace engine {
class World;
}

namespace device {

class Quit {
 public:
  explicit Quit(engine::World&) {}
  static Quit& Of(engine::World& world);

  // Asking again changes nothing; only the soak takes it back, starting the app afresh.
  void Request();
  void Withdraw() { requested_ = false; }
  bool Requested() const { return requested_; }

 private:
  bool requested_ = false;
};

}  // namespace device
