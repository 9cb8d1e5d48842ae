// The soak's per-frame round: check what the last frame left, then act. A failure prints
// everything needed to replay it: scene, seed, frames, the frame it broke in, the last actions.
#include "soak/MonkeyBackend.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/scene/World.h"

namespace soak {
namespace {

// Quiet frames at the end: long enough for tweens and eased moves to settle.
constexpr int kQuietFrames = 120;

}  // namespace

MonkeyBackend::MonkeyBackend(host::HostBackend& inner, engine::World& world, SoakScene scene, std::uint32_t seed,
                             int frames, engine::LogCapture& log)
    : inner_(inner),
      world_(world),
      scene_(std::move(scene)),
      monkey_(seed, scene_.hotSpots),
      log_(log),
      frames_(frames),
      releaseAt_(std::max(1, frames - kQuietFrames)),
      tallied_(scene_.tallies.size(), 0) {}

bool MonkeyBackend::CheckFrame() {
  if (failed_) return false;
  const std::vector<engine::LogLine> lines = log_.Lines();
  log_.Clear();
  const SoakFrame frame{world_, monkey_, lines};
  std::string broken, what;
  for (const engine::LogLine& line : lines) {
    if (line.level != engine::LogLevel::Error) continue;
    const bool allowed = std::any_of(scene_.allowedErrors.begin(), scene_.allowedErrors.end(),
                                     [&](const std::string& s) { return line.text.find(s) != std::string::npos; });
    if (!allowed) {
      broken = "no unexpected error in the log";
      what = "logged: " + line.text;
      break;
    }
  }
  for (std::size_t i = 0; broken.empty() && i < scene_.checks.size(); ++i)
    if (std::optional<std::string> message = scene_.checks[i].check(frame)) {
      broken = scene_.checks[i].name;
      what = *message;
    }
  ++checked_;
  for (std::size_t i = 0; i < scene_.tallies.size(); ++i)
    if (scene_.tallies[i].holds(world_)) ++tallied_[i];
  if (broken.empty()) return true;

  failed_ = true;
  std::fprintf(stderr, "soak: invariant '%s' broken after frame %d (scene %s, seed %u): %s\n", broken.c_str(),
               checked_ - 1, scene_.name.c_str(), monkey_.Seed(), what.c_str());
  std::fprintf(stderr, "soak: the last actions:\n");
  for (const std::string& action : monkey_.LastActions()) std::fprintf(stderr, "  %s\n", action.c_str());
  std::fprintf(stderr, "soak: replay with --scene %s --monkey %d --seed %u\n", scene_.name.c_str(), frames_,
               monkey_.Seed());
  return false;
}

host::PollResult MonkeyBackend::Poll(engine::World& world) {
  host::PollResult polled = inner_.Poll(world);
  if (!CheckFrame()) {
    polled.quit = true;
    return polled;
  }
  // checked_ frames have run; this poll's input goes into the next one.
  if (checked_ < releaseAt_)
    monkey_.Act(world);
  else if (checked_ == releaseAt_)
    monkey_.Release(world);
  return polled;
}

int MonkeyBackend::Finish() {
  CheckFrame();
  if (failed_) return 3;
  std::string tallies;
  for (std::size_t i = 0; i < scene_.tallies.size(); ++i)
    tallies += (i ? ", " : "; ") + scene_.tallies[i].name + " in " + std::to_string(tallied_[i]);
  std::fprintf(stderr, "soak: %d frames of scene %s held every invariant (seed %u)%s\n", checked_ - 1,
               scene_.name.c_str(), monkey_.Seed(), tallies.c_str());
  return 0;
}

}  // namespace soak
