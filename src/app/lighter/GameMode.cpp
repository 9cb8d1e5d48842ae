// Lid-to-flame-and-wheel coupling, closing and skins.
#include "app/lighter/GameMode.h"

#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/RoundSpin.h"
#include "app/lighter/SceneRefs.h"
#include "app/lighter/UxDrager.h"
#include "app/ui/UxButton.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"

namespace app {

GameMode* GameMode::Inst() { return engine::InstanceCache<GameMode>::Get(); }

void GameMode::OnActivate() {
  if (initProgress) initProgress();
  SetStart();
  // Made on every activation: the previous activation's go first, so they never double.
  subscriptions_.Clear();
  // The click stream carries other buttons too, so the object name picks out this one; renaming
  // the button in the scene means changing the string here.
  UxButton::onClick()
      .Where([](UxButton* b) { return b->nameObject == "back_play"; })
      .Subscribe([this](UxButton*) { Back(); })
      .AddTo(subscriptions_);
  if (CoverLighter* lid = coverLighter.Get()) {
    // The subscription hears the current value at once, so activating with the lid closed
    // immediately puts the flame out and switches the wheel's hit area off.
    lid->openCover
        .Subscribe([this](float v) {
          engine::Image* hitArea = nullptr;
          if (RoundSpin* wheel = roundSpin.Get())
            if (UxDrager* d = wheel->drager.Get()) hitArea = d->imageForClick.Get();
          // Exactly 0.5 still counts as closed. Opening past it only gives the wheel its touches
          // back; the flame stays out until a new spark.
          if (v <= 0.5f) {
            if (Flame* f = flame.Get()) f->isOn.SetValue(false);
            if (hitArea) hitArea->raycastTarget = false;
          } else if (hitArea) {
            hitArea->raycastTarget = true;
          }
        })
        .AddTo(subscriptions_);
  } else {
    LogMissingRefs(*this, {{"coverLighter", false}});
  }
}

void GameMode::OnDeactivate() { engine::Input::Of(GetWorld()).SetMultiTouchEnabled(true); }

// OnDeactivate leaves the subscriptions in place, so they last until the next activation replaces
// them or the controller is destroyed here.
void GameMode::OnDestroy() { subscriptions_.Clear(); }

// The flame is set directly rather than left to the openCover subscription, so it goes out even
// when there is no lid to close.
void GameMode::CloseLighter() {
  if (Flame* f = flame.Get()) f->isOn.SetValue(false);
  if (CoverLighter* lid = coverLighter.Get()) lid->openCover.SetValue(0);
}

// A set hook replaces CloseLighter entirely: it has to close the lid itself if that is wanted.
void GameMode::Back() {
  if (back)
    back();
  else
    CloseLighter();
}

void GameMode::SetStart() { engine::Input::Of(GetWorld()).SetMultiTouchEnabled(false); }

void GameMode::ApplySkin(int index) {
  // The index must fit both lists: with three upper sprites and two lower ones, index 2 is
  // refused. Negatives are refused before the cast to size_t, which would turn them into huge
  // positions.
  if (index < 0 || index >= static_cast<int>(listLighterUpSprite.size()) ||
      index >= static_cast<int>(listLighterDownSprite.size())) {
    engine::Log::Error("Скина с номером <b>" + std::to_string(index) + "</b> не существует");
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  // One missing sprite is enough to call the loader, but only null entries take its result, so a
  // sprite set beforehand is kept. An entry the loader leaves null is asked for again next time.
  if (loadSkin && (!listLighterUpSprite[i] || !listLighterDownSprite[i])) {
    auto [upSprite, downSprite] = loadSkin(index);
    if (!listLighterUpSprite[i]) listLighterUpSprite[i] = std::move(upSprite);
    if (!listLighterDownSprite[i]) listLighterDownSprite[i] = std::move(downSprite);
  }
  if (engine::Image* up = lighterUpImage.Get(); up && listLighterUpSprite[i]) up->sprite = listLighterUpSprite[i];
  if (engine::Image* down = lighterDownImage.Get(); down && listLighterDownSprite[i])
    down->sprite = listLighterDownSprite[i];
}

void GameMode::Describe(engine::Inspector& out) const { out.Add("chooseLighterSkin", chooseLighterSkin.Value()); }

}  // namespace app
