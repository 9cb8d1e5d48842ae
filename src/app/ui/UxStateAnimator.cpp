// The keyframe animator's posing, its value tween and its static calls by name.
#include "app/ui/UxStateAnimator.h"

#include <cmath>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace app {

namespace {

// Scene animators of the name whose objects are active in the hierarchy, as weak handles.
std::vector<engine::Ref<UxStateAnimator>> ActiveNamed(std::string_view name) {
  std::vector<engine::Ref<UxStateAnimator>> out;
  if (!engine::World::HasCurrent()) return out;
  // Weak handles, checked again before each use: setting one animator's value runs its
  // subscribers, and a later animator they destroy is then skipped instead of reached through a
  // dead pointer.
  for (const auto& found : engine::World::Current().FindAll<UxStateAnimator>()) {
    UxStateAnimator* a = found.component;
    if (a->isScene && a->nameObj == name && a->Owner().ActiveInHierarchy()) out.emplace_back(a);
  }
  return out;
}

}  // namespace

// Only writes the value; the subscription made in OnActivate turns that write into a pose through
// Change.
void UxStateAnimator::SetStateValue(std::string_view nameAnim, float valueAnim) {
  for (const auto& ref : ActiveNamed(nameAnim))
    if (UxStateAnimator* a = ref.Get()) a->stateValue.SetValue(valueAnim);
}

void UxStateAnimator::PlayAnima(std::string_view nameAnim, float time, float start, float end, tween::Ease easy,
                                bool isCurrentPos) {
  for (const auto& ref : ActiveNamed(nameAnim))
    if (UxStateAnimator* a = ref.Get()) a->TweenAnimator(time, start, end, easy, isCurrentPos);
}

UxStateAnimator* UxStateAnimator::FindAnimator(std::string_view nameAnim) {
  if (!engine::World::HasCurrent()) return nullptr;
  for (const auto& found : engine::World::Current().FindAll<UxStateAnimator>())
    if (found.component->isScene && found.component->nameObj == nameAnim) return found.component;
  return nullptr;
}

void UxStateAnimator::OnActivate() {
  // Bound to deactivation, so activating again does not stack a second subscriber that would pose
  // the transform twice per change.
  stateValue.Subscribe([this](float) { Change(); }).AddToDeactivation(*this);
  isScene = Owner().GetScene() != nullptr;
}

// The whole part of the value picks a pair of neighbouring keyframes and the fraction blends them.
// With three keyframes, 1.25 gives i = 1 and t = 0.25: three quarters of keyframe 1 plus one
// quarter of keyframe 2.
void UxStateAnimator::Change() {
  const float v = stateValue.Value();
  if (!(v >= 0)) return;  // negative or NaN
  const float floorV = std::floor(v);
  // Compared as floats before the cast, so a huge or infinite value never reaches the integer
  // conversion and i + 1 stays inside the list. An empty or single-entry list returns here too.
  if (floorV + 1 >= static_cast<float>(stateList.size())) return;
  const auto i = static_cast<std::size_t>(floorV);
  const float t = v - floorV;
  const State& a = stateList[i];
  const State& b = stateList[i + 1];
  engine::Transform& tr = GetTransform();
  tr.SetLocalPosition(a.pos * (1 - t) + b.pos * t);
  // Angles blend component by component, not along the shortest arc: halfway from 350 to 10
  // degrees is 180.
  tr.SetLocalEulerAngles(a.rot * (1 - t) + b.rot * t);
  tr.SetLocalScale(a.scale * (1 - t) + b.scale * t);
}

void UxStateAnimator::TweenAnimator(float time, float start, float end, tween::Ease easy, bool isCurrentPos) {
  // Killed first, since two live tweens would both write stateValue.
  mainTween.Kill();
  if (isCurrentPos) start = stateValue.Value();
  // The tween drives stateValue, not the transform, so tweened and directly set values are posed
  // by the same path.
  mainTween = GetWorld()
                  .Service<tween::TweenManager>()
                  .Float(start, end, time, [this](float value) { stateValue.SetValue(value); })
                  .SetEase(easy)
                  .SetTarget(*this);
}

void UxStateAnimator::Describe(engine::Inspector& out) const {
  out.Add("nameObj", nameObj);
  out.Add("stateValue", stateValue.Value());
}

}  // namespace app
