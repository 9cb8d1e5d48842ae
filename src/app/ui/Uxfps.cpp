// Counts frames over quarter-second windows; the excess time carries into the next window.
#include "app/ui/Uxfps.h"

#include "app/core/NumberText.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/World.h"

namespace app {

void Uxfps::OnActivate() {
  fpsText = GetComponent<engine::Text>();
  frames_ = 0;
  accum_ = 0;
  lastRate_ = 0;
  updateRate_ = 4;
}

void Uxfps::OnUpdate() {
  ++frames_;
  accum_ += GetWorld().GetClock().deltaTime;
  // At 4 updates a second the window is 0.25 s. With 0.02 s frames it closes on the 13th, at 0.26
  // s: 13 / 0.26 shows 50, and 0.01 s carries over. With zero deltas the window never closes and
  // the last rate stays.
  if (accum_ > 1.0 / updateRate_) {
    lastRate_ = frames_ / accum_;
    frames_ = 0;
    accum_ -= 1.0 / updateRate_;
  }
  if (engine::Text* label = fpsText.Get()) label->text = WholeOrBlankText(lastRate_);
}

void Uxfps::Describe(engine::Inspector& out) const { out.Add("fps", static_cast<float>(lastRate_)); }

}  // namespace app
