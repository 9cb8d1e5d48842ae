// The rate-us dialog's layout, in the house look (dark rounded panels, one accent). Leans on
// UiBuild, the ui sprites and the build settings.
#include "app/scene/RateUsUi.h"

#include <string>
#include <utility>

#include "app/progress/ProgressAssets.h"
#include "app/scene/UiBuild.h"
#include "app/shell/LanguageController.h"
#include "app/shell/UxRateUs.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/TextInputWidget.h"

namespace app::ui {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

constexpr int kRateUsStars = 5;
constexpr float kRateUsStarSize = 150;  // a touch target each
constexpr float kRateUsStarStep = 168;

// A layer of panel art that takes the taps on it, so they never reach the backdrop.
void RateUsPanelFace(SceneObject& o) {
  auto sprite = Rounded(o.GetWorld(), "sprites/ui/panel", 48);
  Sliced(o, sprite, Color::White(), true);
  // The panel art is a little see-through; a second layer keeps the dimmed screen out of it.
  Sliced(Fill(o, "backing"), sprite, Color::White(), false);
}

SceneObject& BuildRateUsDialog(SceneObject& parent) {
  engine::World& world = parent.GetWorld();
  SceneObject& root = Fill(parent, "rateUs");
  auto& dialog = root.AddComponent<UxRateUs>();
  dialog.mainColor = kAccent;
  dialog.packageName = ProgressAssets::Of(world).build->packageName;

  // The backdrop dismisses the dialog for this run; a sibling of the panel, so taps on the
  // panel stay there.
  dialog.bacgroundImage = &AddImage(Fill(root, "background"), {}, Color{0, 0, 0, 0.72f});

  SceneObject& panel = Rect(root, "panel", {0, 20}, {940, 940});
  RateUsPanelFace(panel);
  SceneObject& badge = Rect(panel, "badge", {0, 0}, {200, 200}, {0.5f, 1});
  AddImage(badge, "sprites/ui/button_round").raycastTarget = false;
  Icon(badge, "star", "sprites/ui/star", {0, 4}, 116).color = kAccent;

  Label(Rect(panel, "title", {0, -190}, {860, 90}, {0.5f, 1}), "Enjoying the lighter?", "Нравится зажигалка?", 60, kInk,
        true)
      .wrap = false;
  Label(Rect(panel, "caption", {0, -280}, {860, 70}, {0.5f, 1}), "Tap a star to rate the app",
        "Оцените приложение звёздами", 44, kMuted)
      .wrap = false;

  SceneObject& stars = Rect(panel, "stars", {0, 10}, {kRateUsStars * kRateUsStarStep, kRateUsStarSize});
  for (int i = 0; i < kRateUsStars; ++i) {
    const float x = (static_cast<float>(i) - (kRateUsStars - 1) * 0.5f) * kRateUsStarStep;
    auto& star = AddImage(Rect(stars, "star" + std::to_string(i + 1), {x, 0}, {kRateUsStarSize, kRateUsStarSize}),
                          "sprites/ui/star");
    star.preserveAspect = true;
    dialog.starsImages.emplace_back(&star);
  }

  dialog.noBtn = &LabelButton(panel, "no", {-220, -320}, {400, 160}, {}, "Not now", "Не сейчас", 56);
  dialog.yesBtn = &LabelButton(panel, "yes", {220, -320}, {400, 160}, "sprites/ui/plain", "Rate", "Оценить", 56);

  // The feedback form lies over the stars and takes every tap on the panel while it is open.
  SceneObject& form = Fill(panel, "feedback");
  RateUsPanelFace(form);
  Label(Rect(form, "title", {0, -190}, {860, 90}, {0.5f, 1}), "What could be better?", "Что можно улучшить?", 60, kInk,
        true)
      .wrap = false;
  Label(Rect(form, "caption", {0, -280}, {860, 70}, {0.5f, 1}), "Tell us in a few words", "Напишите в двух словах", 44,
        kMuted)
      .wrap = false;
  SceneObject& field = Rect(form, "field", {0, 30}, {860, 150});
  Sliced(field, Rounded(world, "sprites/ui/plain", 20), Color::Hex(0x0E0B09, 0.9f), false);
  SceneObject& inputObj = Rect(field, "input", {0, 0}, {800, 150});
  auto& input = inputObj.AddComponent<engine::TextInputWidget>();
  input.color = Color{0, 0, 0, 0};  // the field behind draws the box
  input.fontSize = 40;
  input.textColor = kInk;
  input.placeholderColor = Color::Hex(0x6E6354);
  // One line: the limit keeps the text inside the box.
  input.characterLimit = 32;
  // Read once, when the dialog is made, as the labels' texts are.
  input.placeholder = LanguageController::GetString("rate_us_placeholder");
  dialog.inputField = &input;
  dialog.backBtn = &LabelButton(form, "back", {-220, -320}, {400, 160}, {}, "Back", "Назад", 56);
  dialog.sendBtn = &LabelButton(form, "send", {220, -320}, {400, 160}, "sprites/ui/plain", "Send", "Отправить", 56);
  dialog.feedbackObj = &form;
  form.SetActive(false);
  badge.SetAsLastSibling();  // stands on the top edge over the form too
  dialog.yesBtn->Owner().SetActive(false);
  dialog.sendBtn->Owner().SetActive(false);
  return root;
}

}  // namespace

UxOpener& BuildRateUs(engine::World& world, int sortingOrder) {
  world.RegisterTemplate(kRateUsTemplate, [](engine::World& w, SceneObject* parent) -> SceneObject& {
    return BuildRateUsDialog(parent ? *parent : w.CreateObject("rateUsHolder"));
  });
  engine::World::BuildScope scope(world);
  SceneObject& root = CanvasRoot(world, "rateUsCanvas", sortingOrder);
  auto& opener = root.AddComponent<UxOpener>();
  opener.rateUsTemplate = world.TemplatePrototype(kRateUsTemplate);
  opener.rateUsPath = &root;
  return opener;
}

}  // namespace app::ui
