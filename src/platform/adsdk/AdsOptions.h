// The run's word on the ad stand-ins, handed to the world as a platform service
// (engine::Platform::services.Provide(std::make_shared<adsdk::AdsOptions>(...))): the --ads
// mode, whether the run must be reproducible, and optionally a config of its own instead of
// config/ads.json. Without one the stand-ins run the file in the normal mode, in real time.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/adsdk/AdsConfig.h"

namespace adsdk {

struct AdsOptions {
  AdsMode mode = AdsMode::Normal;
  // Latencies counted in frames (60 a second of latency) and every draw (fill, silence,
  // failures) from a source seeded with `seed`: the same run every time, as under --script.
  // Otherwise latencies are real seconds and the draws are seeded afresh each run.
  bool deterministic = false;
  std::uint32_t seed = 1;
  // Used instead of config/ads.json when set (tests); the mode still applies.
  std::optional<AdsConfig> config;
};

}  // namespace adsdk
