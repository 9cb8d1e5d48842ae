// The soak's table of scenes: for each scene the app can show, where its controls sit (for the
// monkey's aim), which error lines it may log, and the invariants checked after every frame.
// A new scene, screen or popup adds a row or a check here. Leans on the app's components.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Log.h"
#include "soak/Monkey.h"

namespace engine {
class World;
}

namespace soak {

// What a check sees after a frame; borrowed for the call.
struct SoakFrame {
  engine::World& world;
  const Monkey& monkey;
  const std::vector<engine::LogLine>& newLines;  // logged during the frame
};

// A broken invariant's description, or none.
using Check = std::function<std::optional<std::string>(const SoakFrame&)>;

struct NamedCheck {
  std::string name;
  Check check;
};

// A state worth reaching, counted in frames and reported at the end: it shows the monkey got
// there (a lit flame, an open popup), not that anything held.
struct Tally {
  std::string name;
  std::function<bool(engine::World&)> holds;
};

struct SoakScene {
  std::string name;
  std::vector<HotSpot> hotSpots;
  // Substrings of error lines the scene may log (a device the machine lacks, say).
  std::vector<std::string> allowedErrors;
  std::vector<NamedCheck> checks;  // run in order after every frame; the first failure counts
  std::vector<Tally> tallies;
};

// A number as the soak's notes and messages write it ("%g").
std::string Number(double v);

// The row for `scene`, every common check included; none for a scene the table lacks.
std::optional<SoakScene> FindSoakScene(std::string_view scene);
// Every scene name in the table.
std::vector<std::string> SoakSceneNames();

// Whether something that holds the time scale away from the monkey's is up: the rewarded-ad
// popup, a full-screen advert that has taken the app's focus, the policy panel, or the
// loading panel (a splash the clock holds, or a scene switch).
bool PopupOpen(engine::World& world);

}  // namespace soak
