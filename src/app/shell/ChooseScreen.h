// The chooser screen: keeps the skin thumbnails and the lighter's pictures in step with the
// selected skin, and ties the "sound", "sleep" and "vibration" toggles to the preferences.
// Finds what it drives by name (UxItem "choose" 0..n-1, UxToogle, UxButton "choose_skin") and
// the selection in GameMode. Moving on to the lighter belongs to the start screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Component.h"
#include "platform/rx/Subscription.h"

namespace app {

// The scene gives one UxItem "choose" per skin, numbered by skin index, whose objects carry
// images: 0 and 3 are tinted to mark the selection, 1 shows the lid, 2 the body.
class ChooseScreen : public engine::Component {
 public:
  engine::Color selectColor = engine::Color::White();  // the selected thumbnail's tint

  // Thumbnail pictures by skin index, for scenes that rasterise them small. Where an entry is
  // missing or null the thumbnail takes GameMode's sprite of that skin; where that is null too
  // (a skin not loaded yet) it keeps the picture it has.
  std::vector<std::shared_ptr<const engine::Sprite>> thumbnailUp;
  std::vector<std::shared_ptr<const engine::Sprite>> thumbnailDown;

  // Redraws the thumbnails for GameMode's chooseLighterSkin and puts that skin on the lighter
  // (GameMode::ApplySkin, which fetches a skin not loaded yet). Without a GameMode it logs and
  // changes nothing; a missing item is logged by its finder and skipped.
  void ShowChoose();

  void Describe(engine::Inspector& out) const override;
  bool NeedsFrames() const override { return false; }

 protected:
  // Redraws, ties the toggles to the preferences and follows the selection until deactivated.
  void OnActivate() override;
  void OnDestroy() override;

 private:
  // The "choose_skin" clicks: made at the first activation and kept until destroyed, so a click
  // while the chooser is hidden still selects, and reactivation never adds a second one.
  rx::Subscription skinClicks_;
};

}  // namespace app
