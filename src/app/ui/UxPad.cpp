// Pad slides: instant places, anchored-position tweens in game time, and the open/close sounds.
#include "app/ui/UxPad.h"

#include "app/core/UxSound.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/tween/WidgetTweens.h"

namespace app {

namespace {
// Moves a panel between two anchored positions and records its state in two flags: isShow switches
// the panel's object on and off, isOpen marks arrival. OnEnableInScene snaps the panel into place,
// while BtnShow and BtnHide play a sound and turn -1 into the configured kind before calling Show
// or Hide. Animated moves finish in tween callbacks.
engine::Vec2 XY(engine::Vec3 v) { return {v.x, v.y}; }
}  // namespace

void UxPad::BindVisibility() {
  if (!padRect) {
    engine::Log::Error("UxPad <b>" + Name() + "</b>: padRect не задан");
    return;
  }
  isShow
      .Subscribe([rt = padRect](bool shown) {
        if (rt) rt->Owner().SetActive(shown);
      })
      .AddToDeactivation(*this);
}

void UxPad::OnEnableInScene() {
  BindVisibility();
  if (isShowOnEnable) {
    Show(0);
  } else {
    Hide(0);
  }
}

void UxPad::BtnShow(int type) {
  BindVisibility();
  (void)UxSound::Play("popupOpen", false, true, true);
  Show(type == -1 ? showType : type);
}

void UxPad::BtnHide(int type) {
  (void)UxSound::Play("popupClose", false, true, true);
  Hide(type == -1 ? hideType : type);
}

// Types other than 0 and 1 do nothing.
void UxPad::Show(int type) {
  engine::RectTransform* rt = padRect.Get();
  if (type == 0) {
    isOpen.SetValue(true);
    isShow.SetValue(true);
    if (rt) rt->SetAnchoredPosition(XY(showV3));
  } else if (type == 1) {
    // An animated show of a fully open panel closes it.
    if (isOpen.Value()) {
      Hide(1);
      return;
    }
    // Made visible before the tween starts, so the slide in can be seen.
    isShow.SetValue(true);
    showTween_.Kill();
    if (!rt) return;
    // The callback holds a weak handle, since the pad may be gone when the tween ends.
    showTween_ = tween::AnchoredPosition(*rt, XY(showV3), timeAnima).OnComplete([self = engine::Ref<UxPad>(this)] {
      if (UxPad* pad = self.Get()) pad->isOpen.SetValue(true);
    });
  }
}

void UxPad::Hide(int type) {
  engine::RectTransform* rt = padRect.Get();
  if (type == 0) {
    if (rt) rt->SetAnchoredPosition(XY(hideV3));
    isOpen.SetValue(false);
    isShow.SetValue(false);
  } else if (type == 1) {
    hideTween_.Kill();
    if (!rt) return;
    // Both flags fall only on completion, which keeps the panel visible while it slides out.
    hideTween_ = tween::AnchoredPosition(*rt, XY(hideV3), timeAnima).OnComplete([self = engine::Ref<UxPad>(this)] {
      if (UxPad* pad = self.Get()) {
        pad->isOpen.SetValue(false);
        pad->isShow.SetValue(false);
      }
    });
  }
}

void UxPad::Describe(engine::Inspector& out) const {
  out.Add("isShow", isShow.Value());
  out.Add("isOpen", isOpen.Value());
}

}  // namespace app
