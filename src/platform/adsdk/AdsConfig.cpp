// Reading config/ads.json field by field, as the app's config files are read (one line per
// fault, naming the file and the JSON pointer; the default stays), and the modes.
#include "platform/adsdk/AdsConfig.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/TextPlace.h"
#include "platform/engine/render/Resources.h"

namespace adsdk {
namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;

constexpr std::string_view kDefaults = "using the built-in defaults";

std::string Shown(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string Place(std::string_view text, std::size_t offset) {
  const engine::TextPlace at = engine::PlaceIn(text, offset);
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column);
}

// One object of the file: each getter marks its key as known and logs a fault at its place.
class Reader {
 public:
  // A null `object` stands for an empty one. The reader only borrows: the JSON tree and the text
  // behind `file` must outlive it and every reader it hands out through Object.
  Reader(std::string_view file, const Json* object, Pointer at) : file_(file), object_(object), at_(std::move(at)) {}

  // The root's pointer prints as an empty string, hence the "/". A fill rate of 2 for the primary
  // banner logs "ads config: config/ads.json, /primary/banner/fillRate: 2 is not between 0 and 1;
  // keeping 1".
  void Error(const Pointer& at, std::string_view problem, std::string_view fallback) const {
    engine::Log::Error("ads config: " + std::string(file_) + ", " + (at.empty() ? std::string("/") : at.to_string()) +
                       ": " + std::string(problem) + "; " + std::string(fallback));
  }

  // The value under `key`, if present; marks the key as known.
  const Json* Find(std::string_view key) {
    // Marked before the lookup and whatever the value's type, so a key with a faulty value is
    // logged once for that fault and not again by RejectUnknown.
    known_.emplace(key);
    if (!object_) return nullptr;
    const auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
  }

  // A number in [min, max]; anything else is logged and `out` kept.
  void Number(std::string_view key, float& out, float min, float max) {
    const Json* v = Find(key);
    if (!v) return;
    const Pointer at = at_ / std::string(key);
    const std::string keep = "keeping " + Shown(out);
    if (!v->is_number()) {
      Error(at, std::string("expected a number, found ") + v->type_name(), keep);
      return;
    }
    // The range is checked on the double, before narrowing: 1e300 is turned down here and never
    // reaches the float cast.
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
      Error(at, v->dump() + " is not between " + Shown(min) + " and " + Shown(max), keep);
      return;
    }
    out = static_cast<float>(d);
  }

  void String(std::string_view key, std::string& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) {
      Error(at_ / std::string(key), std::string("expected a string, found ") + v->type_name(),
            "keeping \"" + out + "\"");
      return;
    }
    out = v->get<std::string>();
  }

  // The object under `key`: absent, or wrongly typed (logged), reads as empty.
  Reader Object(std::string_view key) {
    const Json* v = Find(key);
    const Pointer at = at_ / std::string(key);
    if (v && !v->is_object()) {
      Error(at, std::string("expected an object, found ") + v->type_name(), "keeping the defaults there");
      v = nullptr;
    }
    // With nothing usable under the key the child carries a null object, so getters called on it
    // keep their defaults and log nothing more; callers need no check of their own.
    return Reader(file_, v, at);
  }

  const Json* Raw() const { return object_; }
  const Pointer& At() const { return at_; }

  // Logs every key no getter asked for.
  void RejectUnknown() const {
    // Must come after the last getter: a key not yet asked for counts as unknown.
    if (!object_) return;
    for (const auto& [key, value] : object_->items())
      if (!known_.count(key)) Error(at_ / key, "unknown field", "ignored");
  }

 private:
  std::string_view file_;
  const Json* object_;
  Pointer at_;
  std::set<std::string, std::less<>> known_;
};

void ReadKind(Reader& parent, std::string_view key, AdKindConfig& kind, bool showable) {
  Reader r = parent.Object(key);
  r.Number("fillRate", kind.fillRate, 0, 1);
  r.Number("loadSeconds", kind.loadSeconds, 0, 3600);
  r.Number("neverAnswers", kind.neverAnswers, 0, 1);
  // Only showable kinds ask for showFailure, so one written under a banner is logged as an unknown
  // field.
  if (showable) r.Number("showFailure", kind.showFailure, 0, 1);
  r.RejectUnknown();
}

// `config` comes along beside `network` because the initialisation and the placements sit on
// AdsConfig itself. Under the primary neither key is asked for, so RejectUnknown logs them there.
void ReadNetwork(Reader& root, std::string_view key, NetworkConfig& network, AdsConfig& config, bool secondary) {
  Reader r = root.Object(key);
  ReadKind(r, "banner", network.banner, false);
  ReadKind(r, "interstitial", network.interstitial, true);
  ReadKind(r, "rewarded", network.rewarded, true);
  if (secondary) {
    Reader init = r.Object("initialization");
    init.Number("seconds", config.initialization.seconds, 0, 3600);
    init.Number("failure", config.initialization.failure, 0, 1);
    init.Number("neverAnswers", config.initialization.neverAnswers, 0, 1);
    init.RejectUnknown();

    Reader placements = r.Object("placements");
    if (const Json* list = placements.Raw()) {
      // A list in the file replaces the built-in one whole: naming one placement leaves just that
      // one, and an empty object leaves none. An entry left out below as faulty does not fall back
      // to its default either.
      config.placements.clear();
      for (const auto& [id, kind] : list->items()) {
        std::optional<AdKind> k;
        // get<std::string> throws on any other type, so the check comes first. The match is exact:
        // "Banner" with a capital is left out.
        if (kind.is_string())
          for (AdKind candidate : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded})
            if (kind.get<std::string>() == Name(candidate)) k = candidate;
        if (!k) {
          placements.Error(placements.At() / id,
                           "expected \"banner\", \"interstitial\" or \"rewarded\", found " + kind.dump(),
                           "placement left out");
          continue;
        }
        config.placements.emplace(id, *k);
      }
    }
  }
  r.RejectUnknown();
}

}  // namespace

std::string_view Name(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "?";
}

const AdKindConfig& NetworkConfig::Of(AdKind kind) const {
  switch (kind) {
    case AdKind::Banner: return banner;
    case AdKind::Interstitial: return interstitial;
    case AdKind::Rewarded: break;
  }
  return rewarded;
}

AdKindConfig& NetworkConfig::Of(AdKind kind) {
  return const_cast<AdKindConfig&>(static_cast<const NetworkConfig&>(*this).Of(kind));
}

// Starts from the defaults and overwrites them field by field, so a fault in one field leaves the
// others as read. Text that does not parse, or whose root is not an object, gives back the
// defaults untouched.
AdsConfig AdsConfig::Parse(std::string_view text, std::string_view file) {
  AdsConfig config;
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    engine::Log::Error("ads config: " + std::string(file) + " is not valid JSON (" + Place(text, e.byte) + "); " +
                       std::string(kDefaults));
    return config;
  } catch (const Json::exception&) {
    // A literal such as 1e400 is well-formed but overflows a double; the library reports it with
    // another exception type, which has no offset to show.
    engine::Log::Error("ads config: " + std::string(file) + " is not valid JSON (a number does not fit a double); " +
                       std::string(kDefaults));
    return config;
  }
  Reader top(file, &root, Pointer());
  if (!root.is_object()) {
    top.Error(Pointer(), std::string("expected an object, found ") + root.type_name(), kDefaults);
    return config;
  }
  ReadNetwork(top, "primary", config.primary, config, false);
  ReadNetwork(top, "secondary", config.secondary, config, true);
  top.Number("interstitialCloseSeconds", config.interstitialCloseSeconds, 0, 60);
  top.Number("rewardedSeconds", config.rewardedSeconds, 1, 120);
  Reader reward = top.Object("reward");
  reward.String("type", config.reward.type);
  float amount = static_cast<float>(config.reward.amount);
  reward.Number("amount", amount, 0, 1e6f);
  config.reward.amount = amount;
  reward.RejectUnknown();
  top.RejectUnknown();
  return config;
}

AdsConfig AdsConfig::Load(const engine::Resources& resources) {
  constexpr std::string_view kFile = "config/ads.json";
  const auto path = resources.Resolve(kFile);
  if (!path) {
    engine::Log::Error("ads config: no file " + std::string(kFile) + " among the assets; " + std::string(kDefaults));
    return {};
  }
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that fails to open has its fail bit set without end-of-file and stops here. An empty
  // one goes on to Parse, which logs it as invalid JSON.
  if (!in && !in.eof()) {
    engine::Log::Error("ads config: " + std::string(kFile) + " (" + path->string() + ") cannot be read; " +
                       std::string(kDefaults));
    return {};
  }
  return Parse(text.str(), kFile);
}

std::string_view Name(AdsMode mode) {
  switch (mode) {
    case AdsMode::Normal: return "normal";
    case AdsMode::NoFill: return "nofill";
    case AdsMode::Slow: return "slow";
    case AdsMode::Offline: return "offline";
    case AdsMode::Flaky: return "flaky";
  }
  return "?";
}

// Compares against Name, so the accepted spellings are those it returns, case included. A new mode
// must join this list to be recognised.
std::optional<AdsMode> ParseAdsMode(std::string_view name) {
  for (AdsMode m : {AdsMode::Normal, AdsMode::NoFill, AdsMode::Slow, AdsMode::Offline, AdsMode::Flaky})
    if (Name(m) == name) return m;
  return std::nullopt;
}

AdsConfig WithMode(AdsConfig config, AdsMode mode) {
  constexpr AdKind kKinds[] = {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded};
  switch (mode) {
    case AdsMode::Normal: break;
    case AdsMode::NoFill:
      // A load keeps its latency and its chance of silence but brings no advert; the secondary
      // stays as configured.
      for (AdKind k : kKinds) config.primary.Of(k).fillRate = 0;
      break;
    case AdsMode::Slow:
      for (AdKind k : kKinds) config.primary.Of(k).loadSeconds = kSlowSeconds;
      break;
    // Fill rates stay as configured; AdsEnvironment::DrawLoad reads the flag and turns each fill
    // down.
    case AdsMode::Offline: config.offline = true; break;
    case AdsMode::Flaky:
      for (NetworkConfig* n : {&config.primary, &config.secondary})
        for (AdKind k : kKinds) {
          AdKindConfig& c = n->Of(k);
          // min and max can only make matters worse than the file: a fill rate of 1 drops to 0.5
          // while 0.3 stays, and silence at 0 rises to 0.2 while 0.4 stays.
          c.fillRate = std::min(c.fillRate, 0.5f);
          c.neverAnswers = std::max(c.neverAnswers, 0.2f);
          if (k != AdKind::Banner) c.showFailure = std::max(c.showFailure, 0.25f);
        }
      config.initialization.failure = std::max(config.initialization.failure, 0.2f);
      // A 1.5 s load then takes from 0.75 to 4.5 s.
      config.latencySpread = true;
      break;
  }
  return config;
}

}  // namespace adsdk
