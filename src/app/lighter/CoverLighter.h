// The lighter's hinged lid: one open fraction driven by drags on its drag area, the release of
// the finger and jerks of the phone, turning the lid and hook and clicking at either end.
// Leans on UxDrager, UxPreferences, UxSound, the vibration device and the tween manager.
#pragma once

#include <functional>
#include <string_view>

#include "app/lighter/UxDrager.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/Component.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tween/TweenHandle.h"

namespace app {

// The scene sets `drager`, `coverTrans` and `hookTrans` before the lid's first frame; the lid
// only reads them, logs those missing then and skips whichever is missing or destroyed. Its
// subscriptions and tweens end with the component.
class CoverLighter : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }  // follows the input's acceleration
  engine::Ref<UxDrager> drager;
  engine::Ref<engine::SceneObject> coverTrans;  // turned about z
  engine::Ref<engine::SceneObject> hookTrans;   // turned about z
  // y: the lid's full opening angle in degrees; x is not used.
  engine::Vec2 coverRangeAngle{0, 0};
  float sensitivity = 360;  // drag distance from closed to open
  float closeDrag = 100;    // a single drag step at least this long is a flick
  float timeAnimationCover = 0.1f;
  float forceAcel = 1.5f;   // in g
  int timeVibration = 100;  // milliseconds

  // 0 closed, 1 open; others may subscribe or set it (setting 0 closes the lid).
  rx::ReactiveProperty<float> openCover{0};
  bool isDirectionDown = false;
  bool isFlowCover = false;
  bool isFlowAcelCover = false;

  // Turns the lid and hook to the pose of open fraction `v` (any value, past the stops too),
  // leaving openCover alone; the lid's own turns go through it.
  void Turn(float v) const;
  // The latest accelerometer reading, in g.
  rx::ReactiveProperty<engine::Vec3> acceleration{engine::Vec3{0}};

 protected:
  void Describe(engine::Inspector& out) const override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Settle();
  void DragStep(engine::Vec3 v);
  void JerkCheck(engine::Vec3 a);
  void Apply(float v);
  // Buzzes when allowed, then plays `clip` unless it is still playing.
  void Click(std::string_view clip);
  // A game-time float tween of openCover from where it stands to `to`.
  void TweenCover(float to, float duration, std::function<void()> onComplete = {});

  tween::TweenHandle coverTween_;
  bool jerkTween_ = false;  // coverTween_ is a jerk's
};

}  // namespace app
