// The UI state animator's transitions and its static calls by name. Leans on the widget and
// transform tweens and on the world's component lookup.
#include "app/ui/UxUIAnimator.h"

#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/WidgetTweens.h"

namespace app {

namespace {

// Below this squared distance two vectors count as equal.
constexpr float kMarkTolerance = 9.99999944e-11f;

// Every animator of the name, as weak handles: activating one may run code that destroys others.
std::vector<engine::Ref<UxUIAnimator>> Named(std::string_view name, bool includeTemplates) {
  std::vector<engine::Ref<UxUIAnimator>> out;
  if (!engine::World::HasCurrent()) return out;
  for (const auto& found : engine::World::Current().FindAll<UxUIAnimator>(includeTemplates))
    if (found.component->nameAnimator == name) out.emplace_back(found.component);
  return out;
}

// Ends an earlier tween of a property that a new one now drives: it is paused or finished and
// no one plays it again, so dropping it changes nothing but keeps the manager's list short.
void Replace(tween::TweenHandle& held, tween::TweenHandle next) {
  held.Kill();
  held = next;
}

}  // namespace

bool UxUIAnimator::IsMark(engine::Vec2 v, engine::Vec2 mark) {
  const engine::Vec2 d = v - mark;
  return d.x * d.x + d.y * d.y < kMarkTolerance;
}

bool UxUIAnimator::IsMark(engine::Vec3 v, engine::Vec3 mark) {
  const engine::Vec3 d = v - mark;
  return d.x * d.x + d.y * d.y + d.z * d.z < kMarkTolerance;
}

bool UxUIAnimator::IsMark(engine::Color v, engine::Color mark) {
  const float r = v.r - mark.r, g = v.g - mark.g, b = v.b - mark.b, a = v.a - mark.a;
  return r * r + g * g + b * b + a * a < kMarkTolerance;
}

void UxUIAnimator::SetState(std::string_view nameAnimator, int stateAnimator) {
  for (const auto& ref : Named(nameAnimator, true)) {
    UxUIAnimator* a = ref.Get();
    if (!a || !a->isScene) continue;
    a->Owner().SetActive(true);
    if (UxUIAnimator* still = ref.Get()) still->state.SetValue(stateAnimator);
  }
}

void UxUIAnimator::SetDefault(std::string_view nameAnim) {
  for (const auto& ref : Named(nameAnim, true)) {
    UxUIAnimator* a = ref.Get();
    if (a && !a->stateList.empty()) a->SetDefaultAnimation();
  }
}

void UxUIAnimator::OnAttach() { isScene = Owner().GetScene() != nullptr; }

void UxUIAnimator::TakeOwnWidgets() {
  image = GetComponent<engine::Image>();
  rectTrans = GetComponent<engine::RectTransform>();
  isScene = Owner().GetScene() != nullptr;
}

void UxUIAnimator::Init() {
  if (!image) {
    TakeOwnWidgets();
    state.SetValueAndForceNotify(0);
  }
  if (!isDefualt) {
    SetDefaultAnimation();
    isDefualt = true;
  }
  state.Subscribe([this](int x) { Animation(x); }).AddToDeactivation(*this);
}

void UxUIAnimator::SetDefaultAnimation() {
  if (stateList.empty()) {
    engine::Log::Error("У аниматора <b>" + nameAnimator + "</b> нет состояний");
    return;
  }
  // A never-activated animator has not taken its widgets yet.
  if (!image && !rectTrans) TakeOwnWidgets();
  const State& s = stateList.front();
  if (rectTrans) rectTrans->SetAnchoredPosition(s.pos);
  GetTransform().SetLocalScale(s.scale);
  if (image) image->color = s.color;
  state.SetValue(0);
}

void UxUIAnimator::Animation(int x) {
  if (x < 0 || static_cast<std::size_t>(x) >= stateList.size()) return;
  const State s = stateList[static_cast<std::size_t>(x)];
  if (s.active) Owner().SetActive(true);

  for (tween::TweenHandle* t : {&posTween, &scaleTween, &colorTween})
    if (t->IsPlaying()) t->Pause();

  if (!IsMark(s.pos, KEEP_POS) && rectTrans)
    Replace(posTween, tween::AnchoredPosition(*rectTrans, s.pos, s.time).SetEase(s.ease));
  if (!IsMark(s.scale, KEEP_SCALE)) Replace(scaleTween, tween::Scale(GetTransform(), s.scale, s.time).SetEase(s.ease));
  if (!IsMark(s.color, KEEP_COLOR) && image)
    Replace(colorTween, tween::Colour(*image, s.color, s.time).SetEase(s.ease));

  // Only a slide of the position can hide the element: a paused or finished earlier tween
  // never completes again.
  posTween.OnComplete([self = engine::Ref<UxUIAnimator>(this)] {
    if (UxUIAnimator* a = self.Get()) a->HideIfStateHidden();
  });
}

void UxUIAnimator::HideIfStateHidden() {
  const int current = state.Value();
  if (current < 0 || static_cast<std::size_t>(current) >= stateList.size()) return;
  if (!stateList[static_cast<std::size_t>(current)].active) Owner().SetActive(false);
}

void UxUIAnimator::Describe(engine::Inspector& out) const {
  out.Add("nameAnimator", nameAnimator);
  out.Add("state", state.Value());
}

}  // namespace app
