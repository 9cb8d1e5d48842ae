// The flick length from this frame's length, for the steps the next frame measures.
#include "app/scene/LidFlickSpeed.h"

#include <algorithm>

#include "platform/engine/scene/World.h"

namespace app {

namespace {
// Frames longer or shorter than these (a stall, a first frame after a sleep) count as these.
constexpr float kFlickShortestFrame = 1.f / 240;
constexpr float kFlickLongestFrame = 1.f / 30;
}  // namespace

void LidFlickSpeed::OnStart() {
  if (CoverLighter* l = lid.Get()) l->closeDrag = flickSpeed / 60;
}

void LidFlickSpeed::OnUpdate() {
  // The handle moves in this frame by the finger's travel since the last one; the lid measures
  // that step when the next move comes.
  const float frame = std::clamp(GetWorld().GetClock().unscaledDeltaTime, kFlickShortestFrame, kFlickLongestFrame);
  if (CoverLighter* l = lid.Get()) l->closeDrag = flickSpeed * frame;
}

}  // namespace app
