// The stand-ins' shared config, draws and clock.
#include "platform/adsdk/AdsEnvironment.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/adsdk/AdsOptions.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"

namespace adsdk {

// The options are copied here, once. The mode bends the config whichever source it came from, and
// deterministic_ is set before the seeding that depends on it.
AdsEnvironment::AdsEnvironment(engine::World& world) : world_(world) {
  const std::shared_ptr<AdsOptions> options = world.GetPlatform().services.Find<AdsOptions>();
  AdsOptions o = options ? *options : AdsOptions{};
  mode_ = o.mode;
  deterministic_ = o.deterministic;
  config_ = WithMode(o.config ? *o.config : AdsConfig::Load(engine::Resources::Of(world)), mode_);
  random_.Seed(deterministic_ ? o.seed : std::random_device{}());
  engine::Log::Info("ads: the stand-in networks run in the " + std::string(Name(mode_)) + " mode" +
                    (deterministic_ ? ", deterministic (seed " + std::to_string(o.seed) + ")" : ""));
}

AdsEnvironment& AdsEnvironment::Of(engine::World& world) { return world.Service<AdsEnvironment>(); }

// The draw comes before any test of `p`. At 1 the answer is yes whatever was drawn, at 0 it is no;
// at 0.2 a draw of 0.15 is a yes.
bool AdsEnvironment::Chance(float p) {
  const float v = random_.Value();
  return p >= 1 || (p > 0 && v < p);
}

AdsEnvironment::LoadFate AdsEnvironment::DrawLoad(const AdKindConfig& kind) {
  LoadFate fate;
  fate.answers = !Chance(kind.neverAnswers);
  // Chance stands left of the && so that it draws even offline; the other way round, the draw
  // would be skipped and later ones would shift.
  fate.fills = Chance(kind.fillRate) && !config_.offline;
  // Drawn even when the spread is off, for the same reason.
  const float spread = random_.Range(0.5f, 3.f);
  fate.seconds = kind.loadSeconds * (config_.latencySpread ? spread : 1.f);
  return fate;
}

std::int64_t AdsEnvironment::Frames(float seconds) {
  if (!(seconds > 0)) return 1;
  // 1.5 s gives 90 frames; 0.004 s rounds to 0 and is lifted to 1.
  return std::max<std::int64_t>(1, std::llround(static_cast<double>(seconds) * 60.0));
}

// Fills in both the frame and the realtime; Reached and WakeAt pick the one the run goes by.
AdsEnvironment::Moment AdsEnvironment::After(float seconds) const {
  const engine::Clock& clock = world_.GetClock();
  Moment m;
  m.askedFrame = clock.frameCount;
  m.frame = clock.frameCount + Frames(seconds);
  m.realtime = clock.realtime + std::max(0.f, std::isfinite(seconds) ? seconds : 0.f);
  return m;
}

bool AdsEnvironment::Reached(const Moment& m) const {
  const engine::Clock& clock = world_.GetClock();
  // Realtime answers wait for a later frame than the one that asked, like frame-counted ones.
  return deterministic_ ? clock.frameCount >= m.frame : clock.realtime >= m.realtime && clock.frameCount > m.askedFrame;
}

double AdsEnvironment::WakeAt(const Moment& m) const {
  const engine::Clock& clock = world_.GetClock();
  // A deterministic moment is a frame number, reached only by running frames, so the next one is
  // wanted at once; a realtime moment already past gives now.
  return deterministic_ ? clock.realtime : std::max(clock.realtime, m.realtime);
}

bool AdsEnvironment::Russian() const { return device::SystemLanguage::Of(world_).Code() == "ru"; }

}  // namespace adsdk
