// The bar's tween, the splash's end and the loading routine that holds the new scene back
// until the bar is full.
#include "app/shell/LoadScreen.h"

#include <cmath>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/tween/TweenManager.h"

namespace app {

LoadScreen* LoadScreen::Inst() { return engine::InstanceCache<LoadScreen>::Get(); }

void LoadScreen::Load(std::string_view scene, float timeLoad) {
  StopLoading();
  sceneLoadName = std::string(scene);
  // A negative or NaN time would never fill the bar: the panel would hold the screen for good.
  if (!(timeLoad >= 0) || !std::isfinite(timeLoad)) {
    engine::Log::Warning("Время загрузки <b>" + std::to_string(timeLoad) + "</b> неверно, беру 0");
    timeLoad = 0;
  }
  timeLoading = timeLoad;
  Owner().SetActive(true);

  SetFill(0);
  fill_ = tween::ManagerOf(*this)
              .Float(0, 1, timeLoading, [this](float v) { SetFill(v); })
              .SetEase(tween::Ease::Linear)
              .SetTarget(*this)
              .OnComplete([this] { isCanLoad = true; });
  isCanLoad = false;
  if (!sceneLoadName.empty()) {
    StartRoutine("CrtLoading", CrtLoading());
    return;
  }
  endLoadingAction = [this] { Owner().SetActive(false); };
  end_ = tween::ManagerOf(*this)
             .DelayedCall(timeLoading,
                          [this] {
                            if (auto action = endLoadingAction) action();
                          })
             .SetTarget(*this);
}

engine::Routine LoadScreen::CrtLoading() {
  co_await engine::NextFrame{};
  load_ = GetWorld().LoadSceneAsync(sceneLoadName);
  if (!load_) {
    // The world has logged the unknown name; the panel goes once the bar is full rather than
    // covering the screen for good.
    co_await engine::Until([this] { return isCanLoad; });
    Owner().SetActive(false);
    co_return;
  }
  load_->allowSceneActivation = false;
  while (!load_->isDone) {
    if (load_->progress >= 0.9f) load_->allowSceneActivation = isCanLoad;
    co_await engine::NextFrame{};
  }
}

void LoadScreen::SetFill(float amount) {
  if (engine::Image* image = loadProgressImage.Get()) image->fillAmount = amount;
}

void LoadScreen::StopLoading() {
  fill_.Kill();
  end_.Kill();
  StopRoutine("CrtLoading");
  // A load already asked for cannot be taken back; it stays held until a later Load lets
  // its own scene in.
  load_.reset();
}

void LoadScreen::Describe(engine::Inspector& out) const {
  out.Add("sceneLoadName", sceneLoadName);
  out.Add("timeLoading", timeLoading);
  out.Add("isCanLoad", isCanLoad);
  if (const engine::Image* image = loadProgressImage.Get()) out.Add("fillAmount", image->fillAmount);
  if (load_) out.Add("progress", load_->progress);
}

}  // namespace app
