// A panel that slides between a hidden and a shown anchored position, at once or with a tween,
// with a sound when a control opens or closes it. Leans on the tween layer and UxSound.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tween/TweenHandle.h"

namespace app {

// The scene owns the pad and its panel; `padRect` is a weak handle and may sit anywhere in the
// scene (its object is shown and hidden with `isShow`).
class UxPad : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> padRect;
  // Kinds used when BtnShow or BtnHide are given -1: 0 instant, 1 animated.
  int showType = 0;
  int hideType = 0;
  bool isShowOnEnable = false;
  float timeAnima = 0.3f;
  // Only x and y are used, as the panel's anchored position.
  engine::Vec3 showV3{0, 0, 0};
  engine::Vec3 hideV3{0, 0, 0};
  // True once the panel has arrived at the shown position.
  rx::ReactiveProperty<bool> isOpen{false};
  // True from the start of a show to the end of a hide.
  rx::ReactiveProperty<bool> isShow{false};

  // Binds the panel object's visibility to isShow and puts it in its initial place.
  void OnEnableInScene();
  void BtnShow(int type);
  void BtnHide(int type);

  void Describe(engine::Inspector& out) const override;

 private:
  void BindVisibility();
  void Show(int type);
  void Hide(int type);

  tween::TweenHandle showTween_;
  tween::TweenHandle hideTween_;
};

}  // namespace app
