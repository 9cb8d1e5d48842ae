// Fuzzes the ad stand-ins' config reader with arbitrary text as config/ads.json: every fault
// must be logged and answered by the built-in defaults, never thrown or crashed on, and what
// it reads stays in range (rates from 0 to 1, latencies from 0 to an hour) under every mode.
// Leans on adsdk::AdsConfig over engine::Resources.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/adsdk/AdsConfig.h"
#include "platform/engine/render/Resources.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
  static const fs::path root = [] {
    const fs::path r = fuzz::ScratchDir() / "assets";
    fs::create_directories(r / "config");
    return r;
  }();
  return root;
}

bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

void CheckKind(const adsdk::AdKindConfig& k) {
  fuzz::Check(Within(k.fillRate, 0, 1), "fill rates are from 0 to 1");
  fuzz::Check(Within(k.neverAnswers, 0, 1), "silence rates are from 0 to 1");
  fuzz::Check(Within(k.showFailure, 0, 1), "show failure rates are from 0 to 1");
  fuzz::Check(Within(k.loadSeconds, 0, 3600), "latencies are from 0 to an hour");
}

void Check(const adsdk::AdsConfig& c) {
  for (const adsdk::NetworkConfig* n : {&c.primary, &c.secondary})
    for (adsdk::AdKind k : {adsdk::AdKind::Banner, adsdk::AdKind::Interstitial, adsdk::AdKind::Rewarded})
      CheckKind(n->Of(k));
  fuzz::Check(Within(c.initialization.seconds, 0, 3600), "the start's latency is from 0 to an hour");
  fuzz::Check(Within(c.initialization.failure, 0, 1) && Within(c.initialization.neverAnswers, 0, 1),
              "the start's rates are from 0 to 1");
  fuzz::Check(Within(c.interstitialCloseSeconds, 0, 60), "the close control comes within a minute");
  fuzz::Check(Within(c.rewardedSeconds, 1, 120), "a rewarded advert runs 1 to 120 s");
  fuzz::Check(std::isfinite(c.reward.amount) && c.reward.amount >= 0, "the reward is a finite amount");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  Root();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(Root() / "config" / "ads.json", text);
  const adsdk::AdsConfig loaded = adsdk::AdsConfig::Load(engine::Resources(std::vector<fs::path>{Root()}));
  Check(loaded);
  for (adsdk::AdsMode m : {adsdk::AdsMode::Normal, adsdk::AdsMode::NoFill, adsdk::AdsMode::Slow,
                           adsdk::AdsMode::Offline, adsdk::AdsMode::Flaky})
    Check(adsdk::WithMode(loaded, m));
  return 0;
}
