// The first-run hint on the lighter screen: a ghost of a fingertip sliding up the closed lid and
// a short line under the lighter. It shows a moment after the screen opens, until the lid has
// been opened once (kept in the settings store, so later launches go without it), and fades
// out as soon as the lid starts moving or the screen is tapped.
#pragma once

#include <string_view>

#include "app/lighter/CoverLighter.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace app {

class LidHint : public engine::Component {
 public:
  // Set to 1 in the settings store once the lid has opened all the way.
  static constexpr std::string_view kStoreKey = "lidHintDone";

  engine::Ref<CoverLighter> lid;
  engine::Ref<engine::CanvasGroup> group;  // the whole hint, faded as one
  engine::Ref<engine::SceneObject> ghost;  // moved along the swipe, with:
  engine::Ref<engine::Image> touch;        // the fingertip's ghost
  engine::Ref<engine::Image> trail;        // the streak behind it
  engine::Ref<engine::Text> label;         // the line, from the string table
  // The ghost's swipe, in its parent's space.
  engine::Vec3 swipeFrom{0, 0, 0};
  engine::Vec3 swipeTo{0, 0, 0};
  float delay = 0.8f;   // seconds on the screen before it shows
  float period = 2.2f;  // one swipe of the ghost and its rest

  bool NeedsFrames() const override {
    return state_ == State::Waiting || state_ == State::Showing || state_ == State::Fading;
  }
  // Whether it is on screen or on its way there.
  bool Showing() const { return state_ == State::Waiting || state_ == State::Showing; }
  void Describe(engine::Inspector& out) const override;

 protected:
  void OnActivate() override;
  void OnUpdate() override;

 private:
  enum class State { Waiting, Showing, Fading, Hidden };
  void Hide();
  void Animate();

  State state_ = State::Hidden;
  float clock_ = 0;  // seconds in the current state
  float loop_ = 0;   // seconds of the ghost's loop, which holds still while the hint fades
  float alpha_ = 0;
};

// Builds the hint over the lighter's lid on the lighter screen's full-canvas `canvas`.
LidHint& BuildLidHint(engine::SceneObject& canvas, CoverLighter& lid);

}  // namespace app
