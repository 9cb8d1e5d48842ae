// The timed routines of every component of one world, as a world service: it starts them, runs
// their passes in the frame phases set aside for routines, and stops them by name, by owner,
// or when their owner deactivates. Leans on Routine and World.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Signal.h"
#include "platform/engine/scene/Routine.h"

namespace engine {

class Component;
class World;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // The first step runs now; an inactive owner runs no routine.
  void Start(Component& owner, std::string name, Routine routine);
  void StopNamed(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  bool Running(const Component& owner, std::string_view name) const;

 private:
  struct Slot;
  void Resume(Slot& s);
  void Stop(Slot& s);
  bool Due(const RoutineWait& w, bool endOfFrame) const;
  void Pass(bool endOfFrame);
  // When the next frame matters to a waiting routine, in the clock's realtime.
  double NextWake() const;

  World& world_;
  Connection passHook_, endOfFrameHook_, wake_;
  std::vector<std::unique_ptr<Slot>> slots_;  // pointers: a slot stays put while it runs
};

}  // namespace engine
