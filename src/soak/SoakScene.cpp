// The scene rows and the invariants. Lighter checks look up every lid and flame in the world,
// so a scene that gains a lighter is checked without a new row.
#include "soak/SoakScene.h"

#include <cmath>

#include "app/ads/UxAdsPopup.h"
#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/GameMode.h"
#include "app/shell/LoadScreen.h"
#include "app/shell/PolicyAccept.h"
#include "app/shell/StartScreen.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace soak {

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

namespace {

std::optional<std::string> LidWithinRange(const SoakFrame& f) {
  for (const auto& found : f.world.FindAll<app::CoverLighter>(false)) {
    const float open = found.component->openCover.Value();
    if (!std::isfinite(open) || open < 0.f || open > 1.f)
      return "the lid's openness is " + Number(open) + ", outside 0..1";
  }
  return std::nullopt;
}

std::optional<std::string> NoFlameWithLidShut(const SoakFrame& f) {
  for (const auto& found : f.world.FindAll<app::GameMode>(false)) {
    const app::Flame* flame = found.component->flame.Get();
    const app::CoverLighter* lid = found.component->coverLighter.Get();
    if (flame && lid && flame->isOn.Value() && lid->openCover.Value() <= 0.5f)
      return "the flame burns with the lid at " + Number(lid->openCover.Value()) + " open";
  }
  return std::nullopt;
}

// No popup or advert up: the time scale is the one the player (the monkey) had. A start
// screen brought in by a scene switch sets it to 1, as every start of the app does; that is
// the scale to keep until the monkey sets another.
std::optional<std::string> TimeScaleRestored(const SoakFrame& f) {
  static std::uint64_t startSeen = 0;
  static std::optional<int> resetAfter;  // the monkey's settings count when a start screen reset it
  if (const app::StartScreen* start = app::StartScreen::Inst(); start && start->CreationOrder() != startSeen) {
    startSeen = start->CreationOrder();
    // Unless the monkey has set its own since, in the same frame.
    if (f.world.GetClock().timeScale == 1.f) resetAfter = f.monkey.TimeScaleSettings();
  }
  if (resetAfter && *resetAfter != f.monkey.TimeScaleSettings()) resetAfter.reset();
  if (PopupOpen(f.world)) return std::nullopt;
  const float now = f.world.GetClock().timeScale;
  const float expected = resetAfter ? 1.f : f.monkey.TimeScaleSet();
  if (now != expected)
    return "no popup is open, yet the time scale is " + Number(now) + " where " + Number(expected) + " was left";
  return std::nullopt;
}

std::vector<NamedCheck> Common() { return {{"time scale restored", TimeScaleRestored}}; }

std::vector<NamedCheck> Lighter() {
  return {{"lid openness within 0..1", LidWithinRange}, {"no flame with the lid shut", NoFlameWithLidShut}};
}

bool AnyLidOpen(engine::World& world) {
  for (const auto& found : world.FindAll<app::CoverLighter>(false))
    if (found.component->openCover.Value() > 0.5f) return true;
  return false;
}

bool AnyFlameLit(engine::World& world) {
  for (const auto& found : world.FindAll<app::Flame>(false))
    if (found.component->isOn.Value()) return true;
  return false;
}

std::vector<Tally> LighterTallies() { return {{"lid open", AnyLidOpen}, {"flame lit", AnyFlameLit}}; }

bool PolicyOpen(engine::World& world) {
  for (const auto& found : world.FindAll<app::PolicyAccept>(false))
    if (found.component->Panel()) return true;
  return false;
}

// Screen `index` of the start screen's groups is showing.
bool OnScreen(std::size_t index) {
  const app::StartScreen* start = app::StartScreen::Inst();
  if (!start || start->screenCanvasGroup.size() <= index) return false;
  const engine::CanvasGroup* group = start->screenCanvasGroup[index].Get();
  return group && group->Owner().ActiveInHierarchy();
}

std::vector<Tally> MainTallies() {
  std::vector<Tally> tallies = {{"policy open", PolicyOpen},
                                {"on the start screen", [](engine::World&) { return OnScreen(0); }},
                                {"on the chooser", [](engine::World&) { return OnScreen(1); }},
                                {"on the lighter", [](engine::World&) { return OnScreen(2); }}};
  for (Tally& t : LighterTallies()) tallies.push_back(std::move(t));
  return tallies;
}

std::vector<SoakScene> Table() {
  std::vector<SoakScene> rows = {
      {"main",
       // The policy's switch and button; the start screen's play, coins, more, privacy and
       // about; the info panel's close; the chooser's back, eight finishes, three switches
       // and "choose"; the lighter's lid, wheel and torch; the popups' No and Yes.
       {{{234, 1110}, 90},  {{540, 1380}, 200},          {{540, 1350}, 300},        {{880, 110}, 140},
        {{215, 1560}, 130}, {{540, 1560}, 130},          {{865, 1560}, 130},        {{540, 1120}, 200},
        {{110, 110}, 90},   {{157, 415}, 110},           {{412, 415}, 110},         {{667, 415}, 110},
        {{922, 415}, 110},  {{157, 805}, 110},           {{412, 805}, 110},         {{667, 805}, 110},
        {{922, 805}, 110},  {{220, 1240}, 90},           {{540, 1240}, 90},         {{860, 1240}, 90},
        {{540, 1520}, 250}, {{320, 870}, 140, {-14, 0}}, {{545, 820}, 70, {0, 25}}, {{910, 110}, 120},
        {{325, 1210}, 150}, {{755, 1210}, 150}},
       {},
       Lighter(),
       MainTallies()},
      {"lighter",
       // The lid (dragged left), the flint wheel (stroked down), the back button, the torch.
       {{{320, 870}, 140, {-14, 0}},
        {{100, 870}, 80},
        {{545, 820}, 70, {0, 25}},
        {{545, 960}, 70, {0, 25}},
        {{110, 110}, 90},
        {{910, 110}, 120}},
       {},
       Lighter(),
       LighterTallies()},
      {"testcard", {{{540, 1320}, 220}}, {}, {}, {}},
      // The demo moves the lighter's picture by a timeline, without its lid or flame components.
      {"lighter-demo", {{{540, 960}, 400}}, {}, {}, {}},
      {"gallery",
       {{{540, 270}, 300},
        {{870, 500}, 140},
        {{300, 775}, 200, {20, 0}},
        {{700, 775}, 200, {-20, 0}},
        {{540, 990}, 300},
        {{540, 1230}, 300},
        {{620, 1500}, 200},
        {{540, 1770}, 300}},
       {},
       {},
       {}},
      {"shop",
       // Coins for an advert, the six finishes, the boost, the ad lock, the interstitial, the
       // popup's No and Yes, and the adverts' skip and close controls.
       {{{790, 235}, 180},
        {{210, 615}, 130},
        {{540, 615}, 130},
        {{870, 615}, 130},
        {{210, 985}, 130},
        {{540, 985}, 130},
        {{870, 985}, 130},
        {{540, 1297}, 300},
        {{540, 1510}, 300},
        {{540, 1680}, 200},
        {{325, 1210}, 150},
        {{755, 1210}, 150},
        {{860, 110}, 120},
        {{984, 114}, 90}},
       {},
       {},
       {{"popup open", [](engine::World&) { return app::Ads::UxAdsPopup::isOpen(); }},
        {"advert up", [](engine::World& w) { return !w.HasFocus(); }}}}};
  for (SoakScene& row : rows) {
    std::vector<NamedCheck> checks = Common();
    checks.insert(checks.end(), row.checks.begin(), row.checks.end());
    row.checks = std::move(checks);
  }
  return rows;
}

}  // namespace

std::optional<SoakScene> FindSoakScene(std::string_view scene) {
  for (SoakScene& row : Table())
    if (row.name == scene) return std::move(row);
  return std::nullopt;
}

std::vector<std::string> SoakSceneNames() {
  std::vector<std::string> names;
  for (const SoakScene& row : Table()) names.push_back(row.name);
  return names;
}

bool PopupOpen(engine::World& world) {
  if (app::Ads::UxAdsPopup::isOpen() || !world.HasFocus() || PolicyOpen(world)) return true;
  const app::LoadScreen* loading = app::LoadScreen::Inst();
  return loading && loading->Owner().ActiveInHierarchy();
}

}  // namespace soak
