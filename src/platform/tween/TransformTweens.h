// Tweens of a transform's position, scale and rotation, from where it stands when the tween
// starts. Each takes the transform's object as its target, so destroying the object stops
// the tween quietly. Single-axis tweens leave the other axes to whoever else moves them.
#pragma once

#include "platform/engine/scene/Transform.h"
#include "platform/tween/TweenHandle.h"

namespace tween {

TweenHandle Position(engine::Transform& t, engine::Vec3 to, float duration);  // world space
TweenHandle PositionX(engine::Transform& t, float to, float duration);
TweenHandle PositionY(engine::Transform& t, float to, float duration);
TweenHandle LocalPosition(engine::Transform& t, engine::Vec3 to, float duration);
TweenHandle LocalX(engine::Transform& t, float to, float duration);
TweenHandle LocalY(engine::Transform& t, float to, float duration);
TweenHandle Scale(engine::Transform& t, engine::Vec3 to, float duration);  // local scale
TweenHandle Scale(engine::Transform& t, float to, float duration);         // uniform
TweenHandle ScaleX(engine::Transform& t, float to, float duration);
TweenHandle LocalRotation(engine::Transform& t, engine::Quat to, float duration);  // slerp
// The local z angle in degrees, the short way round; x and y angles stay as they are.
TweenHandle LocalEulerZ(engine::Transform& t, float toDegrees, float duration);

}  // namespace tween
