// The lid hint's states: waiting, showing (the ghost's loop), fading, hidden; and the mark it
// leaves in the settings store once the lid has opened.
#include "app/scene/LidHint.h"

#include <algorithm>
#include <cmath>

#include "app/scene/UiBuild.h"
#include "app/shell/LanguageController.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"

namespace app {

namespace {
constexpr float kLidHintFadeIn = 0.5f;
constexpr float kLidHintFadeOut = 0.25f;
// The lid counts as moving past this openness; as opened once at its end.
constexpr float kLidHintMoved = 0.02f;

float LidHintSmooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3 - 2 * t);
}
}  // namespace

void LidHint::OnActivate() {
  clock_ = loop_ = 0;
  alpha_ = 0;
  state_ = GetWorld().Store().GetInt(kStoreKey, 0) > 0 ? State::Hidden : State::Waiting;
  if (engine::Text* t = label.Get()) t->text = LanguageController::GetString("lighter_lid_hint");
  Animate();
}

void LidHint::OnUpdate() {
  const CoverLighter* l = lid.Get();
  const float open = l ? l->openCover.Value() : 0.f;
  if (open >= 1.f && GetWorld().Store().GetInt(kStoreKey, 0) == 0) GetWorld().Store().SetInt(kStoreKey, 1);
  if (state_ == State::Hidden) return;
  // Real time: the hint moves on while the game's time is held.
  const float dt = GetWorld().GetClock().unscaledDeltaTime;
  clock_ += dt;
  if (Showing() && (open > kLidHintMoved || engine::Input::Of(GetWorld()).PointerPressedThisFrame())) {
    state_ = State::Fading;
    clock_ = 0;
  }
  switch (state_) {
    case State::Waiting:
      if (clock_ >= delay) {
        state_ = State::Showing;
        clock_ = 0;
      }
      break;
    case State::Showing:
      alpha_ = std::min(1.f, alpha_ + dt / kLidHintFadeIn);
      loop_ += dt;
      break;
    case State::Fading:
      alpha_ = std::max(0.f, alpha_ - dt / kLidHintFadeOut);
      if (alpha_ <= 0) Hide();
      break;
    case State::Hidden: break;
  }
  Animate();
}

void LidHint::Hide() {
  state_ = State::Hidden;
  alpha_ = 0;
}

void LidHint::Animate() {
  if (engine::CanvasGroup* g = group.Get()) g->alpha = alpha_;
  if (state_ == State::Hidden || state_ == State::Waiting) return;
  // One swipe: the fingertip lands, slides up the lid, lifts, and rests before the next.
  const float t = period > 0 ? std::fmod(loop_, period) : 0.f;
  const float land = LidHintSmooth(t / 0.3f);
  const float slide = LidHintSmooth((t - 0.3f) / 0.8f);
  const float lift = 1 - LidHintSmooth((t - 1.15f) / 0.3f);
  if (engine::SceneObject* g = ghost.Get())
    g->GetTransform().SetLocalPosition(swipeFrom + (swipeTo - swipeFrom) * slide);
  if (engine::Image* i = touch.Get()) i->color.a = land * lift;
  // The streak shows while the fingertip moves, longest mid-swipe.
  if (engine::Image* i = trail.Get()) i->color.a = land * lift * std::min(1.f, 4 * slide * (1 - slide) + 0.2f * slide);
}

LidHint& BuildLidHint(engine::SceneObject& canvas, CoverLighter& lid) {
  engine::SceneObject& root = ui::Fill(canvas, "lidHint");
  auto& group = root.AddComponent<engine::CanvasGroup>();
  group.alpha = 0;
  group.interactable = false;
  group.blocksRaycasts = false;  // taps go through to the lid
  // The fingertip starts low on the closed lid and slides up past its top edge.
  engine::SceneObject& ghost = ui::Rect(root, "ghost", ui::At(360, 960), {140, 140});
  auto& trail = ui::AddImage(ui::Rect(ghost, "trail", {0, -165}, {60, 260}), "sprites/fx/hint_trail");
  auto& touch = ui::AddImage(ui::Fill(ghost, "touch"), "sprites/fx/hint_touch");
  auto& label = ui::AddText(ui::Rect(root, "text", ui::At(540, 1640), {960, 80}), "", 44, ui::kMuted);
  label.wrap = false;
  auto& hint = root.AddComponent<LidHint>();
  hint.lid = &lid;
  hint.group = &group;
  hint.ghost = &ghost;
  hint.touch = &touch;
  hint.trail = &trail;
  hint.label = &label;
  hint.swipeFrom = ghost.GetTransform().LocalPosition();
  hint.swipeTo = hint.swipeFrom + engine::Vec3(0, 240, 0);
  return hint;
}

void LidHint::Describe(engine::Inspector& out) const {
  out.Add("showing", Showing());
  out.Add("alpha", alpha_);
}

}  // namespace app
