// The burn counter on the lighter screen: how long the flame has burned since it last caught,
// and in all (kept in the settings store). After a long burn since the last refill the fuel
// runs low: the flame burns a little shorter, narrower and redder, and the counter shows a fuel
// mark; a tap on the counter refills it. With the "Burn time" switch off the counter is hidden,
// nothing is counted and the flame is as it always was.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/lighter/Flame.h"
#include "app/scene/FlameFlicker.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace app {

// "m:ss" under an hour, "h:mm:ss" from it, in whole seconds rounded down; anything below 0
// (or not a number) writes "0:00".
std::string BurnClockText(double seconds);
// The counter's line: "0:42 · total 1:23:05", or in Russian "0:42 · всего 1:23:05".
std::string BurnTimeText(double lighting, double total, bool ru);

class BurnTime : public engine::Component {
 public:
  // Whole seconds of burn, stored: in all, and since the last refill.
  static constexpr std::string_view kTotalKey = "BurnTimeTotal";
  static constexpr std::string_view kSinceRefillKey = "BurnTimeSinceRefill";

  engine::Ref<Flame> flame;
  // Optional: the flame's look. The low fuel scales its layers' rest width and their rigs'
  // length, and tints all but the first (the blue foot).
  engine::Ref<FlameFlicker> flicker;
  engine::Ref<engine::RectTransform> counter;  // the panel, shown while the switch is on
  engine::Ref<engine::Text> label;             // the counter's line
  engine::Ref<engine::SceneObject> fuelMark;   // shown while the fuel is low
  engine::Ref<engine::ButtonWidget> refill;    // its click refills
  engine::Vec2 counterSize{560, 84};           // the panel, and with the fuel mark under the line
  engine::Vec2 counterLowSize{560, 146};

  float fuelLowAfter = 600;  // seconds of burn since the last refill
  float saveEvery = 5;       // seconds of burn between writes while lit: what a kill may lose
  float lowFade = 2.5f;      // seconds the flame takes to go low, or back after a refill
  float lowSize = 0.84f;     // the low flame's length and width, a share of its own
  engine::Color lowTint{1, 0.64f, 0.4f, 1};

  bool NeedsFrames() const override;
  void Describe(engine::Inspector& out) const override;

  double Lighting() const { return lighting_; }  // this lighting's burn (the last one's while out)
  double Total() const { return total_; }
  double SinceRefill() const { return sinceRefill_; }
  bool FuelLow() const { return sinceRefill_ >= fuelLowAfter; }
  // How low the flame looks now: 0 as it always was, 1 all the way low.
  float LowLook() const { return low_; }
  bool Enabled() const { return enabled_; }
  // Fills the lighter: the fuel is full again and the flame comes back over lowFade.
  void Refill();

 protected:
  void OnActivate() override;
  void OnUpdate() override;
  void OnDeactivate() override;

 private:
  struct Rest {
    float width = 0, length = 0;
    engine::Color color{1, 1, 1, 1};
  };
  void Enable(bool on);
  void Lit(bool on);
  void Save();
  void ShowText();
  void ShowFuel();
  void ApplyLook(float low);

  bool loaded_ = false;
  bool enabled_ = false;
  bool lit_ = false;
  double lighting_ = 0, total_ = 0, sinceRefill_ = 0;
  double unsaved_ = 0;  // burn since the last write
  long long shownSecond_ = -1, shownTotal_ = -1;
  float low_ = 0;
  float applied_ = 0;  // the look last put on the flame
  bool haveRest_ = false;
  std::array<Rest, 4> rest_{};
  engine::Connection onRefill_;
};

// Builds the counter at the top of the lighter screen's full-canvas `canvas`, between the back
// button and the torch, counting `flame`'s burn and lowering `flicker`'s look (may be null).
BurnTime& BuildBurnTime(engine::SceneObject& canvas, Flame& flame, FlameFlicker* flicker);

}  // namespace app
