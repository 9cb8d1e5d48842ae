// The lid's bounce at its stops: when the lid's open fraction arrives at 1 or 0, the drawn lid
// (and the cam turning with it) rebounds a few degrees off the stop, twice, smaller the second
// time, and rests exactly on the stop after `duration`. Only the picture moves: the lid's value
// and tweens are untouched, and a drag in the middle of a bounce ends it. Sits on the view's
// root beside the lid's component.
#pragma once

#include "app/lighter/CoverLighter.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace app {

class LidBounce : public engine::Component {
 public:
  bool NeedsFrames() const override;  // while bouncing, unless the clock stands still
  engine::Ref<CoverLighter> cover;    // its lid and hook are turned, as it turns them
  float duration = 0.15f;             // seconds from the stop to rest
  float openRebound = 6;              // degrees off the open stop at the first rebound
  float closeRebound = 3.5f;          // off the closed one: the body takes most of the blow

  // Degrees off the stop `t` seconds after arriving, with a first rebound of `rebound`.
  float Offset(float t, float rebound) const;
  bool Bouncing() const { return bouncing_; }

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  bool bouncing_ = false;
  float stop_ = 0;
  double arrived_ = 0;
};

}  // namespace app
