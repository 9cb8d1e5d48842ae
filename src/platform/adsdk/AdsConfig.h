// How the two ad network stand-ins behave: per network and ad kind the fill rate, the load
// latency, how often a request is never answered and how often a show fails; the secondary's
// initialisation and placements; the adverts' timings. Read from config/ads.json (every fault
// is one log line naming the file and the place, and the built-in default stays), then bent
// by the run's mode (--ads). Leans on engine::Resources and nlohmann-json.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/adsdk/PrimaryAds.h"

namespace engine {
class Resources;
}

namespace adsdk {

enum class AdKind { Banner, Interstitial, Rewarded };
std::string_view Name(AdKind kind);  // "banner", "interstitial", "rewarded"

// What the network does with one request of a kind. Probabilities are from 0 to 1.
struct AdKindConfig {
  float fillRate = 1;      // an answered load brings an advert
  float loadSeconds = 1;   // from the load to its answer
  float neverAnswers = 0;  // the load is never answered at all
  float showFailure = 0;   // a show fails (not for banners)
};

struct NetworkConfig {
  AdKindConfig banner;
  AdKindConfig interstitial;
  AdKindConfig rewarded;
  const AdKindConfig& Of(AdKind kind) const;
  AdKindConfig& Of(AdKind kind);
};

// The secondary network's start.
struct InitializationConfig {
  float seconds = 0.8f;
  float failure = 0;
  float neverAnswers = 0;
};

struct AdsConfig {
  NetworkConfig primary{{1, 1.0f, 0, 0}, {1, 1.5f, 0, 0}, {1, 2.0f, 0, 0}};
  NetworkConfig secondary{{1, 1.0f, 0, 0}, {1, 1.0f, 0, 0}, {1, 1.2f, 0, 0}};
  InitializationConfig initialization;
  // The secondary network's placements and what each serves; a placement not listed fails.
  std::map<std::string, AdKind, std::less<>> placements{{"Android_Banner", AdKind::Banner},
                                                        {"Android_Interstitial", AdKind::Interstitial},
                                                        {"Android_Rewarded", AdKind::Rewarded}};
  // Real seconds before an interstitial's close control appears.
  float interstitialCloseSeconds = 5;
  // Real seconds a rewarded advert runs before it earns its reward.
  float rewardedSeconds = 15;
  // What the primary network's rewarded advert pays.
  Reward reward{"coins", 1};

  // Set by a mode, never by the file.
  bool offline = false;        // nothing reaches either network
  bool latencySpread = false;  // each load's latency is drawn between 0.5 and 3 times its own

  // The file's text; `file` names it in the log. Faults are logged, the defaults kept.
  static AdsConfig Parse(std::string_view text, std::string_view file = "config/ads.json");
  // config/ads.json among the resources; a missing file is logged and answered by the defaults.
  static AdsConfig Load(const engine::Resources& resources);
};

// --ads: how the run bends the file, so that a person and a test can see every path.
enum class AdsMode {
  Normal,   // the file as written
  NoFill,   // the primary network has nothing to show; the secondary fills
  Slow,     // the primary network answers each load after 25 s, past the app's 20 s banner wait
  Offline,  // neither network can be reached: loads fail, the secondary's start fails
  Flaky,    // half the loads fill, some are never answered, shows fail, latencies vary
};
std::string_view Name(AdsMode mode);  // "normal", "nofill", "slow", "offline", "flaky"
std::optional<AdsMode> ParseAdsMode(std::string_view name);

// `config` as the mode bends it.
AdsConfig WithMode(AdsConfig config, AdsMode mode);

// The primary's load latency in the slow mode.
constexpr float kSlowSeconds = 25;

}  // namespace adsdk
