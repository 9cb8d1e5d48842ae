// The burn counter: counting on game time while the flame burns, writing the store only every
// few seconds of burn and when the flame goes out or the screen leaves, and easing the flame
// into its low-fuel look through the flicker's rest values.
#include "app/scene/BurnTime.h"

#include <algorithm>
#include <cmath>

#include "app/core/NumberText.h"
#include "app/core/UxLab.h"
#include "app/core/UxSound.h"
#include "app/progress/UxPreferences.h"
#include "app/scene/UiBuild.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

std::string BurnTimeTwoDigits(long long v) {
  std::string out(v < 10 ? 1 : 0, '0');
  out += WholeText(static_cast<double>(v));
  return out;
}

// A stored count of seconds; a negative one (a damaged store) reads as none.
double BurnTimeStored(engine::SettingsStore& store, std::string_view key) {
  const int v = store.GetInt(key, 0);
  if (v >= 0) return v;
  engine::Log::Warning("burn time: " + std::string(key) + " is " + std::to_string(v) + ", counted from 0");
  return 0;
}

}  // namespace

std::string BurnClockText(double seconds) {
  // Past about 68 years of burn the count stops growing rather than wrapping.
  const long long s = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::min(seconds, 2.1e9)) : 0;
  const long long h = s / 3600, m = s / 60 % 60, sec = s % 60;
  if (h == 0) return WholeText(static_cast<double>(m)) + ":" + BurnTimeTwoDigits(sec);
  return WholeText(static_cast<double>(h)) + ":" + BurnTimeTwoDigits(m) + ":" + BurnTimeTwoDigits(sec);
}

std::string BurnTimeText(double lighting, double total, bool ru) {
  return BurnClockText(lighting) + (ru ? " · всего " : " · total ") + BurnClockText(total);
}

bool BurnTime::NeedsFrames() const {
  if (!enabled_) return false;
  // A lit flame counts; the low look eases after a refill or as the fuel runs low.
  return lit_ || low_ != (FuelLow() ? 1.f : 0.f);
}

void BurnTime::Describe(engine::Inspector& out) const {
  out.Add("enabled", enabled_);
  out.Add("lighting", static_cast<float>(lighting_));
  out.Add("total", static_cast<float>(total_));
  out.Add("sinceRefill", static_cast<float>(sinceRefill_));
  out.Add("low", low_);
}

void BurnTime::OnActivate() {
  // Read once: the counts in memory keep the fractions of a second the store does not.
  if (!loaded_) {
    engine::SettingsStore& store = GetWorld().Store();
    total_ = BurnTimeStored(store, kTotalKey);
    // Never more burn since a refill than in all.
    sinceRefill_ = std::min(BurnTimeStored(store, kSinceRefillKey), total_);
    loaded_ = true;
  }
  unsaved_ = 0;
  // The screen opens on the fuel as it is, without easing into it.
  low_ = FuelLow() ? 1.f : 0.f;
  if (engine::ButtonWidget* b = refill.Get())
    onRefill_ = b->OnClick().Connect([this] {
      if (FuelLow()) Refill();
    });
  if (Flame* f = flame.Get()) {
    lit_ = f->isOn.Value();
    f->isOn.Skip(1).Subscribe([this](bool on) { Lit(on); }).AddToDeactivation(*this);
  }
  UxPreferences::Of(GetWorld()).burnTimeEnabled.Subscribe([this](bool on) { Enable(on); }).AddToDeactivation(*this);
}

void BurnTime::OnDeactivate() {
  Save();
  onRefill_ = {};
  enabled_ = false;
}

void BurnTime::Enable(bool on) {
  if (!on) Save();
  enabled_ = on;
  if (engine::RectTransform* c = counter.Get()) c->Owner().SetActive(on);
  if (on) {
    shownSecond_ = shownTotal_ = -1;
    ShowText();
    ShowFuel();
  }
  // Off, the flame is as it always was; on, as low as the fuel is.
  ApplyLook(on ? low_ : 0.f);
}

void BurnTime::Lit(bool on) {
  if (on == lit_) return;
  lit_ = on;
  if (!enabled_) return;
  if (on) {
    lighting_ = 0;
    ShowText();
  } else {
    Save();
  }
}

void BurnTime::OnUpdate() {
  if (!enabled_) return;
  const float dt = GetWorld().GetClock().deltaTime;
  if (lit_ && dt > 0) {
    const bool wasLow = FuelLow();
    lighting_ += dt;
    total_ += dt;
    sinceRefill_ += dt;
    unsaved_ += dt;
    if (unsaved_ >= saveEvery) Save();
    ShowText();
    if (FuelLow() != wasLow) ShowFuel();
  }
  const float target = FuelLow() ? 1.f : 0.f;
  if (low_ != target) {
    const float step = lowFade > 0 ? dt / lowFade : 1.f;
    low_ = target > low_ ? std::min(target, low_ + step) : std::max(target, low_ - step);
    ApplyLook(low_);
  }
}

void BurnTime::Refill() {
  sinceRefill_ = 0;
  UxSound::Play("popupOpen", false, true, true);
  Save();
  ShowFuel();
}

void BurnTime::Save() {
  engine::SettingsStore& store = GetWorld().Store();
  const auto whole = [](double v) { return static_cast<int>(std::clamp(std::floor(v), 0.0, 2.1e9)); };
  if (store.GetInt(kTotalKey, -1) != whole(total_)) store.SetInt(kTotalKey, whole(total_));
  if (store.GetInt(kSinceRefillKey, -1) != whole(sinceRefill_)) store.SetInt(kSinceRefillKey, whole(sinceRefill_));
  unsaved_ = 0;
}

void BurnTime::ShowText() {
  engine::Text* text = label.Get();
  if (!text) return;
  // The text changes once a second, so the label repaints no more often than that.
  const auto second = static_cast<long long>(lighting_), all = static_cast<long long>(total_);
  if (second == shownSecond_ && all == shownTotal_) return;
  shownSecond_ = second;
  shownTotal_ = all;
  text->text = BurnTimeText(lighting_, total_, UxLab::IsRu());
}

void BurnTime::ShowFuel() {
  const bool low = FuelLow();
  if (engine::SceneObject* mark = fuelMark.Get()) mark->SetActive(low);
  // Only a low lighter takes the tap, so a full one does not darken under the finger.
  if (engine::ButtonWidget* b = refill.Get()) b->interactable = low;
  if (engine::RectTransform* c = counter.Get()) {
    // The panel hangs from its top edge and grows down to hold the mark.
    const engine::Vec2 size = low ? counterLowSize : counterSize;
    const engine::Vec2 top = c->AnchoredPosition() + engine::Vec2(0, c->sizeDelta.y / 2);
    c->sizeDelta = size;
    c->SetAnchoredPosition(top - engine::Vec2(0, size.y / 2));
  }
  if (engine::Text* text = label.Get())
    if (auto* rt = text->Owner().GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition({0, low ? (counterLowSize.y - counterSize.y) / 2 : 0.f});
}

void BurnTime::ApplyLook(float low) {
  FlameFlicker* f = flicker.Get();
  if (!f || low == applied_) return;
  if (!haveRest_) {
    for (std::size_t i = 0; i < rest_.size(); ++i) {
      const FlameFlicker::Layer& layer = f->layers[i];
      rest_[i] = {layer.width, layer.rig ? layer.rig->restLength : 0.f, layer.color};
    }
    haveRest_ = true;
  }
  applied_ = low;
  const float size = 1 + (lowSize - 1) * low;
  for (std::size_t i = 0; i < rest_.size(); ++i) {
    FlameFlicker::Layer& layer = f->layers[i];
    layer.width = rest_[i].width * size;
    if (engine::BoneRig* rig = layer.rig.Get()) rig->restLength = rest_[i].length * size;
    engine::Color c = rest_[i].color;
    if (i > 0) {
      const engine::Color by = engine::Lerp(engine::Color::White(), lowTint, low);
      c.r *= by.r;
      c.g *= by.g;
      c.b *= by.b;
    }
    layer.color = c;
  }
}

BurnTime& BuildBurnTime(engine::SceneObject& canvas, Flame& flame, FlameFlicker* flicker) {
  engine::World& world = canvas.GetWorld();
  auto& burn = canvas.AddComponent<BurnTime>();
  engine::SceneObject& panel =
      ui::Rect(canvas, "burnTime", {0, -64 - burn.counterSize.y / 2}, burn.counterSize, {0.5f, 1});
  auto& face = ui::Sliced(panel, ui::Rounded(world, "sprites/ui/panel", 40), engine::Color::White(), true);
  auto& button = panel.AddComponent<engine::ButtonWidget>();
  button.targetGraphic = &face;
  button.pressedColor = engine::Color::Hex(0x9A8F84);
  button.disabledColor = engine::Color::White();  // a full lighter's counter looks the same
  engine::SceneObject& line = ui::Rect(panel, "burnTimeText", {0, 0}, {530, 60});
  auto& text = ui::AddText(line, BurnTimeText(0, 0, UxLab::IsRu()), 34, ui::kInk, true);
  text.wrap = false;
  text.raycastTarget = false;
  engine::SceneObject& mark = ui::Rect(panel, "fuelMark", {0, -36}, {530, 52});
  // The drop just left of the note, the two centred together: the Russian note is the longer.
  const float dropX = UxLab::IsRu() ? -214.f : -177.f, noteWidth = 440;
  auto& drop = ui::Icon(mark, "fuelDrop", "sprites/ui/fuel", {dropX, 0}, 42);
  drop.color = ui::kAccent;
  auto& note = ui::Label(ui::Rect(mark, "fuelLow", {dropX + 31 + noteWidth / 2, 0}, {noteWidth, 52}),
                         "Fuel low · tap to refill", "Мало бензина · заправить", 28, ui::kAccent, true);
  note.wrap = false;
  note.alignment = engine::TextAnchor::MiddleLeft;
  note.raycastTarget = false;
  mark.SetActive(false);

  burn.flame = &flame;
  burn.flicker = flicker;
  burn.counter = panel.GetComponent<engine::RectTransform>();
  burn.label = &text;
  burn.fuelMark = &mark;
  burn.refill = &button;
  return burn;
}

}  // namespace app
