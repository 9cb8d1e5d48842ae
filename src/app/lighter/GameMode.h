// The lighter screen's controller: ties lid, wheel and flame together (the flame goes out
// and the wheel stops taking touches while the lid is half closed or more), closes the
// lighter on request and holds the skins' sprites and the chosen skin.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace app {

class CoverLighter;
class Flame;
class RoundSpin;

class GameMode : public engine::Component {
 public:
  // The cached controller, or the first loaded one (inactive included), then cached.
  static GameMode* Inst();

  engine::Ref<Flame> flame;
  engine::Ref<CoverLighter> coverLighter;
  engine::Ref<RoundSpin> roundSpin;
  engine::Ref<engine::Image> lighterUpImage;
  engine::Ref<engine::Image> lighterDownImage;
  std::vector<std::shared_ptr<const engine::Sprite>> listLighterDownSprite;
  std::vector<std::shared_ptr<const engine::Sprite>> listLighterUpSprite;
  rx::ReactiveProperty<int> chooseLighterSkin{0};
  // Fetches skin `index`'s lid and body sprites for the lists' entries that are still null, the
  // first time ApplySkin shows it: skins never shown are never decoded. Unset: null entries
  // leave the pictures as they are.
  std::function<std::pair<std::shared_ptr<const engine::Sprite>, std::shared_ptr<const engine::Sprite>>(int)> loadSkin;

  // The coin and lock progress, initialised at each activation; the progress subsystem
  // plugs in here when it exists, until then nothing is initialised.
  std::function<void()> initProgress;

  // What leaving the lighter does: the start screen's Back once that screen exists; until it
  // is set, leaving closes the lighter.
  std::function<void()> back;

  // Puts the flame out, then closes the lid (which plays "close" and vibrates on arrival).
  void CloseLighter();
  // The lighter screen's back button and the back key.
  void Back();
  // Only one finger drives the lid and the wheel, while the controller is active; leaving
  // hands the other screens their multi-touch back.
  void SetStart();
  // Puts skin `index`'s sprites on the two images; out of range is logged and ignored.
  void ApplySkin(int index);

 protected:
  void Describe(engine::Inspector& out) const override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  rx::CompositeDisposable subscriptions_;
};

}  // namespace app
