// A sprite frame animator for an image: each frame stays a random time between two bounds;
// after loopCount passes the image fades out and the object hides itself. Leans on the app
// timers (Rx, game time), UxLab's random range and the tween layer.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Image.h"
#include "platform/rx/Subscription.h"
#include "platform/tween/TweenHandle.h"

namespace app {

// Owned by the scene; the frames share their sprites with whoever loaded them.
class UxAnimator : public engine::Component {
 public:
  struct Frame {
    std::shared_ptr<const engine::Sprite> sprite;
    float timeMin = 0;
    float timeMax = 0;
  };

  // Resize the image to each frame's native sprite size.
  bool isBadCutSize = false;
  // Passes through the frames before the fade-out; 0 loops for ever.
  int loopCount = 0;
  // Taken from the own object when not set.
  engine::Ref<engine::Image> image;
  std::vector<Frame> frameList;
  int currentFrame = 0;
  int currentLoopCount = 0;

  // Shows the current frame and schedules the next.
  void PlayAnima();
  // Stops at the current frame.
  void StopAnima();

  void Describe(engine::Inspector& out) const override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void Advance();

  // The pending frame timer (at most one at a time).
  rx::Subscription frameTimer_;
  // The final fade and the timer that then hides the object; they run to their end.
  tween::TweenHandle fade_;
  rx::Subscription hideTimer_;
};

}  // namespace app
