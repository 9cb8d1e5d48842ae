// What both ad network stand-ins of a world share: the config as the run's mode bends it,
// whether the run is deterministic, the random source every draw comes from, and the moments
// answers fall due on. One per world (a world service), made by the first stand-in; main
// thread only. Leans on AdsOptions from the platform's services and on config/ads.json.
#pragma once

#include <cstdint>
#include <string>

#include "platform/adsdk/AdsConfig.h"
#include "platform/engine/core/Random.h"

namespace engine {
class World;
}

namespace adsdk {

// An id as the stand-ins write it in the log.
inline std::string Quoted(const std::string& id) { return "'" + id + "'"; }

class AdsEnvironment {
 public:
  explicit AdsEnvironment(engine::World& world);
  AdsEnvironment(const AdsEnvironment&) = delete;
  AdsEnvironment& operator=(const AdsEnvironment&) = delete;
  static AdsEnvironment& Of(engine::World& world);

  engine::World& World() const { return world_; }
  const AdsConfig& Config() const { return config_; }
  AdsMode Mode() const { return mode_; }
  bool Deterministic() const { return deterministic_; }

  // How one load request ends, drawn when it is made.
  struct LoadFate {
    bool answers = true;  // false: never answered
    bool fills = true;    // answered with an advert (else no fill, or the network error offline)
    float seconds = 0;    // until the answer
  };
  LoadFate DrawLoad(const AdKindConfig& kind);
  // True with probability `p`; one draw whatever `p` is, so a run's draws stay in step.
  bool Chance(float p);

  // A moment on the main thread's clock: a frame in a deterministic run, else the world
  // clock's realtime.
  struct Moment {
    std::int64_t frame = 0;       // deterministic: the frame it falls due in
    std::int64_t askedFrame = 0;  // the frame it was set in
    double realtime = 0;          // otherwise: the realtime it falls due at
  };
  // `seconds` from now; never this frame, so an answer never comes inside the call that asked.
  Moment After(float seconds) const;
  bool Reached(const Moment& m) const;
  // When a wake source should ask for the frame of `m`, in the clock's realtime.
  double WakeAt(const Moment& m) const;
  // Frames a latency takes in a deterministic run: 60 a second, at least one.
  static std::int64_t Frames(float seconds);

  // "en" or "ru": the texts of the adverts follow the system language.
  bool Russian() const;

 private:
  engine::World& world_;
  AdsMode mode_ = AdsMode::Normal;
  bool deterministic_ = false;
  AdsConfig config_;
  engine::Random random_;
};

}  // namespace adsdk
