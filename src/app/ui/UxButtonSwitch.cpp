// Switch button wiring: the flip with its sound, and the view of the switch.
#include "app/ui/UxButtonSwitch.h"

#include "app/core/UxSound.h"
#include "app/progress/UxPreferences.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Image.h"

namespace app {

// Ties a button to one boolean preference, picked by type. OnActivate puts two connections into
// dis: a click flips the preference, and a subscription to that same preference calls Show. The
// click handler therefore draws nothing itself, and a flip made elsewhere is shown the same way.
rx::ReactiveProperty<bool>* UxButtonSwitch::Switch() const {
  UxPreferences& prefs = UxPreferences::Of(GetWorld());
  switch (type) {
    case ButtonType::sound: return &prefs.soundEnabled;
    case ButtonType::camera: return &prefs.cameraEnabled;
    case ButtonType::vibro: return &prefs.vibrationEnabled;
    case ButtonType::light: return &prefs.lightEnabled;
    case ButtonType::music: return &prefs.musicEnabled;
  }
  // Reached when type holds a number outside the enum; OnActivate then wires nothing.
  return nullptr;
}

void UxButtonSwitch::OnActivate() {
  dis.Clear();
  btn = GetComponent<engine::ButtonWidget>();
  rx::ReactiveProperty<bool>* sw = Switch();
  if (!sw) return;
  if (!btn) {
    engine::Log::Error("У переключателя <b>" + Owner().Name() + "</b> нет кнопки");
    return;
  }
  dis.Add(btn->OnClick().Connect([sw] {
    sw->SetValue(!sw->Value());
    // Tests the value after the flip: off to on plays the click, on to off plays "Back".
    if (sw->Value())
      UxSound::Click();
    else
      UxSound::Play("Back", false, true, true);
  }));
  dis.Add(sw->Subscribe([this](bool on) { Show(on); }));
}

void UxButtonSwitch::Show(bool on) {
  engine::Graphic* target = btn ? btn->TargetGraphic() : nullptr;
  if (!target) return;
  auto* image = dynamic_cast<engine::Image*>(target);
  // Sprites need an Image target and two entries; any other graphic, or a shorter list, is tinted
  // white or half grey instead.
  if (image && spriteList.size() >= 2) {
    image->sprite = spriteList[on ? 1 : 0];
    return;
  }
  target->color = on ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1};
}

void UxButtonSwitch::Describe(engine::Inspector& out) const {
  static constexpr const char* kTypes[] = {"sound", "camera", "vibro", "light", "music"};
  const int t = static_cast<int>(type);
  out.Add("type", t >= 0 && t < 5 ? kTypes[t] : "none");
  if (const rx::ReactiveProperty<bool>* sw = Switch()) out.Add("on", sw->Value());
}

}  // namespace app
