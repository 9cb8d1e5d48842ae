// Frame scheduling: a game-time one-shot timer per frame, with a delay drawn from the frame's
// bounds; the last pass ends in a 0.2 s fade and the object's deactivation.
#include "app/ui/UxAnimator.h"

#include "app/core/Rx.h"
#include "app/core/UxLab.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/WidgetTweens.h"

namespace app {

namespace {
constexpr float kFadeOutTime = 0.2f;
}

void UxAnimator::OnActivate() {
  frameTimer_.Dispose();
  if (!image) image = GetComponent<engine::Image>();
  currentFrame = 0;
  currentLoopCount = 0;
  // Undoes an earlier fade-out, should it still be under way.
  fade_.Kill();
  if (engine::Image* img = image.Get()) img->color = engine::Color{1, 1, 1, 1};
  PlayAnima();
}

void UxAnimator::OnDeactivate() { StopAnima(); }

void UxAnimator::StopAnima() { frameTimer_.Dispose(); }

void UxAnimator::PlayAnima() {
  engine::Image* img = image.Get();
  if (frameList.empty() || !img) {
    engine::Log::Error("Аниматор <b>" + Name() + "</b>: нет кадров или картинки");
    return;
  }
  if (currentFrame < 0 || currentFrame >= static_cast<int>(frameList.size())) currentFrame = 0;
  const Frame& frame = frameList[static_cast<std::size_t>(currentFrame)];
  img->sprite = frame.sprite;
  if (isBadCutSize && frame.sprite)
    if (auto* rt = img->GetComponent<engine::RectTransform>()) rt->sizeDelta = frame.sprite->Size();
  const float delay = UxLab::GetRandValueInRange({frame.timeMin, frame.timeMax});
  frameTimer_ = Rx::Timer(delay).Subscribe([this](const rx::Unit&) { Advance(); });
}

void UxAnimator::Advance() {
  ++currentFrame;
  if (currentFrame >= static_cast<int>(frameList.size())) {
    currentFrame = 0;
    ++currentLoopCount;
    if (loopCount != 0 && currentLoopCount >= loopCount) {
      // The last frame fades out; no further frame is shown.
      if (engine::Image* img = image.Get()) fade_ = tween::Fade(*img, 0, kFadeOutTime);
      hideTimer_ = Rx::Timer(kFadeOutTime).Subscribe([this](const rx::Unit&) { Owner().SetActive(false); });
      return;
    }
  }
  PlayAnima();
}

void UxAnimator::Describe(engine::Inspector& out) const {
  out.Add("currentFrame", currentFrame);
  out.Add("currentLoopCount", currentLoopCount);
  out.Add("playing", frameTimer_.Held());
}

}  // namespace app
