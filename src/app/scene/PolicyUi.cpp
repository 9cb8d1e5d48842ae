// The policy panel's layout in the house look (a dark rounded card, one accent), and the look
// of its switch. Leans on UiBuild, the ui sprites and the engine's toggle and button widgets.
#include "app/scene/PolicyUi.h"

#include <string>
#include <utility>

#include "app/scene/UiBuild.h"
#include "app/shell/PolicyLink.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ToggleWidget.h"
#include "platform/tween/WidgetTweens.h"

namespace app::ui {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

constexpr float kKnobTravel = 48;

// Slides the switch's knob and swaps the hint for the confirm button as the toggle changes.
// The clock stands still while the panel is open, so the knob moves in real time.
class PolicySwitchLook : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }
  engine::Ref<engine::ToggleWidget> toggle;
  engine::Ref<engine::RectTransform> knob;
  engine::Ref<SceneObject> hint;

 protected:
  void OnActivate() override {
    engine::ToggleWidget* t = toggle.Get();
    if (!t) return;
    Show(t->IsOn(), false);
    onChange_ = t->OnValueChanged().Connect([this](bool on) { Show(on, true); });
  }
  void OnDeactivate() override { onChange_.Disconnect(); }

 private:
  void Show(bool on, bool animated) {
    if (engine::RectTransform* k = knob.Get())
      tween::AnchoredX(*k, on ? kKnobTravel : -kKnobTravel, animated ? 0.18f : 0.f).SetUpdate(true);
    if (SceneObject* h = hint.Get()) h->SetActive(!on);
  }

  engine::Connection onChange_;
};

SceneObject& BuildPanel(engine::World& world, SceneObject* parent) {
  // The world hands the factory a parent always: the prototype's holder or the copy's place.
  SceneObject& root = Fill(*parent, "policyPanel");
  // Modal: the backdrop takes every tap, so nothing behind answers until the policy is accepted.
  AddImage(Fill(root, "backdrop"), {}, Color{0, 0, 0, 0.78f});

  SceneObject& card = Rect(root, "card", {0, 0}, {940, 1200});
  auto cardSprite = Rounded(world, "sprites/ui/panel", 48);
  Sliced(card, cardSprite, Color::White(), false);
  // The panel art is a little see-through; a second layer keeps the dimmed screen out of it.
  Sliced(Fill(card, "backing"), cardSprite, Color::White(), false);

  SceneObject& badge = Rect(card, "badge", {0, 0}, {190, 190}, {0.5f, 1});
  AddImage(badge, "sprites/ui/button_round").raycastTarget = false;
  Icon(badge, "icon", "sprites/ui/lock", {0, 4}, 96);

  Label(Rect(card, "title", {0, 420}, {820, 110}), "Privacy policy", "Конфиденциальность", 62, kInk, true);
  Sliced(Rect(card, "rule", {0, 350}, {640, 6}), Rounded(world, "sprites/ui/accent", 3), Color::Hex(0xFF9D2E, 0.55f),
         false);

  Label(Rect(card, "body", {0, 200}, {840, 250}),
        "Before you start, please read how the app treats your data: what it keeps on this device and what "
        "its advertising partners may receive.",
        "Прежде чем начать, прочитайте, как приложение обращается с вашими данными: что хранится на "
        "устройстве и что получают рекламные партнёры.",
        40, kMuted);

  // The link: its rect is the tap target, wider and taller than the words.
  SceneObject& link = Rect(card, "policyLink", {0, 20}, {820, 100});
  AddImage(link, {}, Color{0, 0, 0, 0});
  link.AddComponent<PolicyLink>();
  Label(Fill(link, "label"), "Read the privacy policy", "Читать политику", 46, kAccent, true);

  // The whole row flips the switch: the caption is as good a target as the switch itself.
  SceneObject& row = Rect(card, "accept", {0, -150}, {840, 170});
  auto& toggle = row.AddComponent<engine::ToggleWidget>();
  toggle.color = Color{0, 0, 0, 0};
  SceneObject& sw = Rect(row, "switch", {20, 0}, {190, 100}, {0, 0.5f});
  sw.GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
  Sliced(Fill(sw, "track"), Rounded(world, "sprites/ui/panel", 40), Color::Hex(0x4A4440), false);
  toggle.graphic = &Sliced(Fill(sw, "trackOn"), AccentFace(world), Color::White(), false);
  SceneObject& knob = Rect(sw, "knob", {-kKnobTravel, 0}, {86, 86});
  AddImage(knob, "sprites/gallery/round", Color::White()).raycastTarget = false;
  SceneObject& caption = Rect(row, "caption", {250, 0}, {570, 170}, {0, 0.5f});
  caption.GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
  Label(caption, "I have read and accept the privacy policy", "Я прочитал(а) и принимаю политику конфиденциальности",
        42, kInk)
      .alignment = engine::TextAnchor::MiddleLeft;

  // While the switch is off the button is hidden and a hint stands in its place.
  SceneObject& hint = Rect(card, "hint", {0, -420}, {820, 150});
  Label(hint, "Turn the switch on to continue", "Примите политику, чтобы начать", 40, kMuted);
  LabelButton(card, "yes", {0, -420}, {600, 170}, kAccentButton, "Continue", "Продолжить", 60);

  auto& look = root.AddComponent<PolicySwitchLook>();
  look.toggle = &toggle;
  look.knob = knob.GetComponent<engine::RectTransform>();
  look.hint = &hint;
  return root;
}

}  // namespace

PolicyAccept& BuildPolicyPanel(engine::World& world, int sortingOrder) {
  if (!world.TemplatePrototype(kPolicyTemplate)) world.RegisterTemplate(kPolicyTemplate, BuildPanel);
  engine::World::BuildScope scope(world);
  SceneObject& canvas = CanvasRoot(world, "policyCanvas", sortingOrder);
  auto& accept = canvas.AddComponent<PolicyAccept>();
  accept.path = &canvas;
  accept.policyTemplate = world.TemplatePrototype(kPolicyTemplate);
  return accept;
}

}  // namespace app::ui
