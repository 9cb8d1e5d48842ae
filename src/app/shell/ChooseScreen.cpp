// The chooser's redraw and its ties to the toggles, the preferences and the selection.
#include "app/shell/ChooseScreen.h"

#include <string_view>

#include "app/lighter/GameMode.h"
#include "app/progress/UxPreferences.h"
#include "app/ui/UxButton.h"
#include "app/ui/UxItem.h"
#include "app/ui/UxToogle.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/rx/Observable.h"

namespace app {
namespace {

using ChooseScreenSprites = std::vector<std::shared_ptr<const engine::Sprite>>;

// Hands back a pointer into the list rather than a copy of the shared pointer, so use it before
// the list changes. An index past the end and an empty slot both give null, which lets the caller
// try its next source the same way.
const std::shared_ptr<const engine::Sprite>* ChooseScreenAt(const ChooseScreenSprites& list, std::size_t i) {
  return i < list.size() && list[i] ? &list[i] : nullptr;
}

// The thumbnail's own picture, else the lighter's; none leaves the image as it is.
void ChooseScreenPicture(UxItem& item, int object, const ChooseScreenSprites& own, const ChooseScreenSprites& lighter,
                         std::size_t i) {
  const auto* sprite = ChooseScreenAt(own, i);
  if (!sprite) sprite = ChooseScreenAt(lighter, i);
  if (!sprite) return;
  // An item without an image at this object number is passed over.
  if (engine::Image* image = item.Get<engine::Image>(object)) image->sprite = *sprite;
}

GameMode* ChooseScreenGameMode() {
  GameMode* mode = GameMode::Inst();
  if (!mode) engine::Log::Error("Контроллера зажигалки <b>GameMode</b> нет в сцене");
  return mode;
}

}  // namespace

void ChooseScreen::ShowChoose() {
  GameMode* mode = ChooseScreenGameMode();
  if (!mode) return;
  const int k = mode->chooseLighterSkin.Value();
  // The count comes from GameMode's lid-down sprites, not from the thumbnails: an item "choose"
  // numbered n or above is left untouched.
  const int n = static_cast<int>(mode->listLighterDownSprite.size());
  for (int i = 0; i < n; ++i) {
    UxItem* item = UxItem::Get("choose", i);
    if (!item) continue;
    // Unselected items are set back to white, which clears the tint of the previous selection.
    // With k = 2 and n = 4, item 2 gets selectColor and items 0, 1 and 3 turn white.
    const engine::Color tint = i == k ? selectColor : engine::Color::White();
    for (int object : {0, 3})
      if (engine::Image* image = item->Get<engine::Image>(object)) image->color = tint;
    const auto at = static_cast<std::size_t>(i);
    ChooseScreenPicture(*item, 1, thumbnailUp, mode->listLighterUpSprite, at);
    ChooseScreenPicture(*item, 2, thumbnailDown, mode->listLighterDownSprite, at);
  }
  mode->ApplySkin(k);
}

void ChooseScreen::OnActivate() {
  // The selection is followed only while active, so a skin chosen while hidden is caught up with
  // here.
  ShowChoose();

  UxPreferences& prefs = UxPreferences::Of(GetWorld());
  const std::pair<std::string_view, rx::ReactiveProperty<bool>*> switches[] = {
      {"sound", &prefs.soundEnabled},      {"sleep", &prefs.sleepEnabled}, {"vibration", &prefs.vibrationEnabled},
      {"blow", &prefs.blowEnabled},        {"wave", &prefs.waveEnabled},   {"touch", &prefs.touchEnabled},
      {"burnTime", &prefs.burnTimeEnabled}};
  for (const auto& [name, pref] : switches) {
    UxToogle* toggle = UxToogle::GetToggle(name);
    if (!toggle) continue;
    // The preference leads: a change made elsewhere while the chooser was hidden shows now.
    toggle->isOn.SetValue(pref->Value());
    // The pointer is copied into the handler because the loop's own binding is gone by the time
    // the user flips the toggle.
    toggle->isOn.Subscribe([p = pref](bool on) { p->SetValue(on); }).AddToDeactivation(*this);
  }

  // Closes the loop with the clicks below: a tap sets chooseLighterSkin, and this handler then
  // redraws the tints and applies the skin.
  if (GameMode* mode = ChooseScreenGameMode())
    mode->chooseLighterSkin.Subscribe([this](int) { ShowChoose(); }).AddToDeactivation(*this);

  if (!skinClicks_.Held())
    skinClicks_ = UxButton::onClick()
                      .Where([](UxButton* b) { return b->nameObject == "choose_skin"; })
                      .Subscribe([](UxButton* b) {
                        // GameMode is looked up at the click instead of being captured, since this
                        // subscription lasts across activations. The button's id is taken as the
                        // skin index.
                        if (GameMode* mode = ChooseScreenGameMode()) mode->chooseLighterSkin.SetValue(b->id);
                      });
}

// The click subscription is not tied to deactivation like the others, so it has to be dropped
// here.
void ChooseScreen::OnDestroy() { skinClicks_.Dispose(); }

void ChooseScreen::Describe(engine::Inspector& out) const { out.Add("selectColor", selectColor); }

}  // namespace app
