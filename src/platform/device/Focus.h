// Who has the app's focus: the window, as the host reports it, and anything that covers the
// app while it shows (a full-screen advert). The app has the focus only while its window has
// it and nothing holds it; each change reaches the world's components through World::SetFocus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace device {

class Focus {
  struct State;

 public:
  // Holds the focus away from the app until released or destroyed; move-only. A hold that
  // outlives its world's Focus releases nothing and does no harm.
  class [[nodiscard]] Hold {
   public:
    Hold() = default;
    ~Hold() { Release(); }
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    void Release();
    bool Holding() const;

   private:
    friend class Focus;
    Hold(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<State> state_;
    std::uint64_t id_ = 0;
  };

  explicit Focus(engine::World& world);
  static Focus& Of(engine::World& world);

  // The host's word on the window's focus (it starts with it).
  void SetWindowFocus(bool hasFocus);
  bool WindowHasFocus() const;
  // Takes the focus from the app for `holder` (a name for the inspector and the log).
  Hold Take(std::string holder);
  // Who holds the focus now, in the order they took it.
  std::vector<std::string> Holders() const;
  bool HasFocus() const;

 private:
  struct State {
    engine::World* world = nullptr;
    bool window = true;
    std::uint64_t nextId = 0;
    std::vector<std::pair<std::uint64_t, std::string>> holders;
    bool HasFocus() const { return window && holders.empty(); }
    void Tell() const;
  };

  std::shared_ptr<State> state_;
};

}  // namespace device
