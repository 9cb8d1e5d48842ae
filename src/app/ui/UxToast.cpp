// The toast's show: fill references, cancel the earlier fade-out, fade in in real time, and
// fade out after a game-time wait, so a paused game keeps the message up until it resumes.
#include "app/ui/UxToast.h"

#include "app/core/Rx.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/World.h"
#include "platform/tween/WidgetTweens.h"

namespace app {

void UxToast::Show(std::string_view message) {
  UxToast* toast = engine::World::Current().FindFirst<UxToast>(false);
  if (!toast) {
    engine::Log::Error("Не могу найти toast");
    return;
  }
  toast->ShowMessage(message);
}

void UxToast::OnStart() {
  // A toast placed visible in the scene hides itself until its first message.
  if (!disTimer) Owner().SetActive(false);
}

void UxToast::ShowMessage(std::string_view message) {
  Owner().SetActive(true);
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = &Owner().AddComponent<engine::CanvasGroup>();
  if (!disTimer) disTimer = std::make_unique<rx::CompositeDisposable>();
  if (!uiText) uiText = Owner().GetComponentInChildren<engine::Text>(true);
  canvasGroup->alpha = 0;
  disTimer->Clear();
  if (uiText) {
    uiText->text = std::string(message);
  } else {
    engine::Log::Error("У toast <b>" + Name() + "</b> нет текста");
  }
  (void)tween::Fade(*canvasGroup, 1, animaTime).SetUpdate(true);
  // Dropped if the toast is hidden first.
  Rx::Timer(showTime, *this)
      .Subscribe([this](const rx::Unit&) {
        if (canvasGroup) (void)tween::Fade(*canvasGroup, 0, animaTime).SetUpdate(true);
      })
      .AddTo(*disTimer);
}

void UxToast::Describe(engine::Inspector& out) const {
  out.Add("alpha", canvasGroup ? canvasGroup->alpha : 0.f);
  out.Add("text", uiText ? uiText->text : std::string());
}

}  // namespace app
