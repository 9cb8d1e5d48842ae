// The navigation hub of the main scene: moves between the start, chooser and lighter screen
// groups with one of four transitions, answers their named buttons and the back key, shows
// the info panel, opens the store and policy links, applies the screen-sleep switch and, when
// created, initialises progress and shows the start-up splash. Leans on the button streams,
// the tween layer, AdsController, UxAdsPopup, GameMode, LoadScreen and the device services.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/rx/CompositeDisposable.h"

namespace app {

// One per scene; its subscriptions are made once, when it is created, and end with it, so it
// may sit on any object. Every field must be set before the scene's build scope closes.
class StartScreen : public engine::Component {
 public:
  // The cached hub, or the first loaded one (inactive included, templates too), then cached.
  static StartScreen* Inst();

  static constexpr float kTimeChange = 0.3f;

  // 0 the start group, 1 the chooser group, 2 the lighter group.
  std::vector<engine::Ref<engine::CanvasGroup>> screenCanvasGroup;
  // Its width is the slide distance; the info panels are made inside it.
  engine::Ref<engine::RectTransform> mainCanvasRect;
  // The info panel: a registered template's prototype (or a copy of one).
  engine::Ref<engine::SceneObject> infoTemplate;
  // No start-up splash.
  bool isFakeLoading = false;

  // From `hide` to `show`: 0 cut, 1 cross-fade, 2 push, 3 cover, each over kTimeChange.
  // Both groups take no input until it ends. Either group missing: logged, nothing moves.
  void ChangeScreen(engine::CanvasGroup* show, engine::CanvasGroup* hide, int mode);
  // Leaves the lighter for the chooser: closes the lighter, cross-fades and asks for the
  // rate-us dialog.
  void Back();
  // Offers coins for a rewarded advert.
  void btnShowAds();

  void Describe(engine::Inspector& out) const override;
  // The back key is input, which wakes the loop; the transitions run on tweens and timers.
  bool NeedsFrames() const override { return false; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::CanvasGroup* Group(int index) const;
  int IndexOf(const engine::CanvasGroup* group) const;
  // The slide distance now: the main canvas's width, 0 (logged) without one.
  float Width() const;
  void RxCheat();
  void RxButtons();
  void RxSleep();
  void OpenMore();
  void OpenPolicy();
  void ShowInfo();
  void CloseInfo();
  void TestBackKey();
  // Clears every key of the settings store; nothing calls it.
  void deletePrefs();

  // The god-mode gesture's pair, cleared by its own release.
  rx::CompositeDisposable cheat_;
};

}  // namespace app
