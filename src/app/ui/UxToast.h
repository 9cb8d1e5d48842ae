// A short message on one text label that fades in, stays and fades out, raised from anywhere
// with one static call. Leans on the tween layer (real-time fades) and the app timers (Rx).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"
#include "platform/rx/CompositeDisposable.h"

namespace app {

// Owned by the scene. Show finds the first toast of the loaded scenes on each call.
class UxToast : public engine::Component {
 public:
  // Shows `message` on the first toast of the loaded scenes (inactive ones included).
  static void Show(std::string_view message);

  void Describe(engine::Inspector& out) const override;

 protected:
  void OnStart() override;

 private:
  void ShowMessage(std::string_view message);

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> uiText;
  float showTime = 1.0f;
  float animaTime = 0.2f;
  // Holds the pending fade-out; made at the first show.
  std::unique_ptr<rx::CompositeDisposable> disTimer;
};

}  // namespace app
