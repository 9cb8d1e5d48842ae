// The monkey soak's backend: wraps the app's real backend so the real host loop runs the
// scene, lets the monkey act before each frame, checks the scene's invariants after it, and
// does not pace frames. Leans on Monkey, the SoakScene table and the engine's log capture.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/host/HostBackend.h"
#include "soak/Monkey.h"
#include "soak/SoakScene.h"

namespace soak {

// Borrows `inner`, `world` and `log` (started before the scene was built, so its errors count),
// which must outlive it.
class MonkeyBackend : public host::HostBackend {
 public:
  // `frames`: the run's length; the monkey lets go of everything a little before its end.
  MonkeyBackend(host::HostBackend& inner, engine::World& world, SoakScene scene, std::uint32_t seed, int frames,
                engine::LogCapture& log);

  // Checks the frame before, then, if it held, the monkey acts; a broken invariant quits.
  host::PollResult Poll(engine::World& world) override;
  void Draw(const engine::DrawList& list, bool afresh) override { inner_.Draw(list, afresh); }
  void Present() override { inner_.Present(); }
  bool SaveScreenshot(const std::filesystem::path& file) override { return inner_.SaveScreenshot(file); }
  bool VsyncPaces() const override { return inner_.VsyncPaces(); }
  host::Clock::time_point Now() const override { return inner_.Now(); }
  // Frames follow each other at once: the world steps a fixed 1/60 s anyway.
  void SleepUntil(host::Clock::time_point) override {}
  void WaitUntil(host::Clock::time_point) override {}

  // Checks the last frame, after the loop ended; 0 when every frame held, 3 when one broke
  // (described on stderr with the seed that replays it).
  int Finish();

 private:
  bool CheckFrame();

  host::HostBackend& inner_;
  engine::World& world_;
  SoakScene scene_;
  Monkey monkey_;
  engine::LogCapture& log_;
  int frames_;
  int releaseAt_;
  std::vector<int> tallied_;  // frames each of the scene's tallies held
  int checked_ = 0;
  bool failed_ = false;
};

}  // namespace soak
