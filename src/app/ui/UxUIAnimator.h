// The UI state animator: slides a widget between named poses (anchored position, scale, image
// colour), hides it at the end of a slide into a hidden pose, and lets screens drive every
// animator of a name. Leans on the tween layer, RectTransform and Image.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace app {

// The element is the animator's own object. Widget references are weak: a missing image skips
// the colour, a missing rectangle the position. The static calls act on World::Current() and
// search the existing animators afresh each time.
class UxUIAnimator : public engine::Component {
 public:
  // One pose. The keep marks, pos (-1, -1), scale (-1, -1, -1) and colour (0, 0, 0, 0), leave
  // that property alone during a transition.
  struct State {
    float time = 0;
    engine::Vec2 pos{0, 0};
    engine::Vec3 scale{1, 1, 1};
    engine::Color color = engine::Color::White();
    tween::Ease ease = tween::Ease::OutQuad;
    bool active = true;
    engine::Vec3 posWorld{0, 0, 0};  // stored with the pose; the animator does not read it
  };

  static constexpr engine::Vec2 KEEP_POS{-1, -1};
  static constexpr engine::Vec3 KEEP_SCALE{-1, -1, -1};
  static constexpr engine::Color KEEP_COLOR{0, 0, 0, 0};

  static inline float TIME_DEFAULT = 0.5f;

  // Whether the animator belongs to a loaded scene rather than a template.
  bool isScene = true;
  bool isDefualt = false;
  std::string nameAnimator;
  std::vector<State> stateList;
  rx::ReactiveProperty<int> state{0};
  engine::Ref<engine::Image> image;
  engine::Ref<engine::RectTransform> rectTrans;
  tween::TweenHandle posTween, scaleTween, colorTween;

  // Activates every scene animator of the name, then sends it to `stateAnimator`.
  static void SetState(std::string_view nameAnimator, int stateAnimator);
  // Snaps every animator of the name (templates included) to state 0's pose, then sets state 0.
  static void SetDefault(std::string_view nameAnim);

  // The activation step: takes the own widgets, snaps to state 0 the first time, and follows
  // `state` until deactivated.
  void Init();
  // The transition into state x; a number with no entry changes nothing.
  void Animation(int x);
  // Applies state 0's pose at once, keep marks included, then sets state 0.
  void SetDefaultAnimation();

  // Whether `v` is within the float tolerance of `mark`.
  static bool IsMark(engine::Vec2 v, engine::Vec2 mark);
  static bool IsMark(engine::Vec3 v, engine::Vec3 mark);
  static bool IsMark(engine::Color v, engine::Color mark);

 protected:
  void OnAttach() override;
  void OnActivate() override { Init(); }
  void Describe(engine::Inspector& out) const override;

 private:
  void TakeOwnWidgets();
  void HideIfStateHidden();
};

}  // namespace app
