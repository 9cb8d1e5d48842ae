// Shakes of a transform's local position or local scale, drawn from the world's seedable
// random source when the shake is made, so one seed and one call order give one shake.
//
// The curve. The shake makes `vibrato` full oscillations over its duration, i.e. 2 x vibrato
// half-swings. Half-swing k runs over progress [k / 2v, (k + 1) / 2v] and moves the value
// out along a direction d_k in the xy plane and back: offset = strength * d_k * sin(pi u) *
// envelope, u in [0, 1] within the half-swing, strength applied per axis (so a strength of
// (0, s, 0) shakes along y only; z is never shaken). d_0 points at a uniform random angle;
// each later d_k is the reverse of d_(k-1) turned by a uniform random angle within
// +-randomness degrees (0: a straight back-and-forth, 180: any direction). The envelope is
// 1, or 1 - progress with fadeOut. Progress runs through the tween's ease (Linear by
// default for shakes). Snapping rounds shaken positions to whole units.
//
// The value leaves from where it stands when the shake starts (after any delay) and is put
// back there exactly when the shake ends or is killed with complete; a plain Kill leaves it
// where it is.
#pragma once

#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/scene/Transform.h"
#include "platform/tween/TweenHandle.h"

namespace tween {

struct ShakeSettings {
  int vibrato = 10;       // full oscillations over the duration, at least 1
  float randomness = 90;  // degrees, 0 to 180
  bool snapping = false;  // position shakes only
  bool fadeOut = true;
};

// The offset curve of one shake; made once, then read at any progress.
class ShakeCurve {
 public:
  ShakeCurve(engine::Random& random, engine::Vec3 strength, int vibrato, float randomness, bool fadeOut);
  // 0 at progress 0 and at 1 (and beyond either).
  engine::Vec3 At(float progress) const;

 private:
  std::vector<engine::Vec2> directions_;
  engine::Vec3 strength_;
  bool fadeOut_;
};

TweenHandle ShakePosition(engine::Transform& t, float duration, engine::Vec3 strength, ShakeSettings settings = {});
TweenHandle ShakePosition(engine::Transform& t, float duration, float strength, ShakeSettings settings = {});
TweenHandle ShakeScale(engine::Transform& t, float duration, engine::Vec3 strength, ShakeSettings settings = {});
TweenHandle ShakeScale(engine::Transform& t, float duration, float strength, ShakeSettings settings = {});

}  // namespace tween
