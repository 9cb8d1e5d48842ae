// The main scene's three screen groups and their overlays, and the small wiring of the start
// screen's own controls (the coins button, the info panel's scene switch, the launch finish).
#include "app/scene/MainScene.h"

#include <string>

#include "app/ads/AdsController.h"
#include "app/core/UxLab.h"
#include "app/lighter/GameMode.h"
#include "app/progress/Setting.h"
#include "app/progress/Stats.h"
#include "app/scene/AdsUi.h"
#include "app/scene/ChooserUi.h"
#include "app/scene/LighterScreen.h"
#include "app/scene/LighterView.h"
#include "app/scene/LoadUi.h"
#include "app/scene/PolicyUi.h"
#include "app/scene/RateUsUi.h"
#include "app/scene/UiBuild.h"
#include "app/shell/LoadScreen.h"
#include "app/shell/StartScreen.h"
#include "app/ui/UxButton.h"
#include "app/ui/UxTextValue.h"
#include "app/ui/UxUIAnimator.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using ui::At;

constexpr const char* kInfoTemplate = "info";

void StartEntrance();

// The start screen's coins button and the info panel's switch to the gallery; and, once the
// progress is read, the finish asked for at launch if the player could have picked it.
class MainWiring : public engine::Component {
 public:
  int launchSkin = 0;
  bool NeedsFrames() const override { return false; }

 protected:
  void OnActivate() override {
    UxButton::onClick()
        .Subscribe([](UxButton* b) {
          if (b->nameObject == "coins") {
            if (StartScreen* start = StartScreen::Inst()) start->btnShowAds();
          } else if (b->nameObject == "toGallery") {
            ui::SwitchScene("gallery");
          }
        })
        .AddToDeactivation(*this);
  }

  // After the start screen has read the progress (so the locks are known) and raised the
  // splash.
  void OnStart() override {
    StartEntrance();
    if (launchSkin == 0) return;
    const int count = static_cast<int>(LighterSkins().size());
    Setting* setting = Setting::Inst();
    GameMode* mode = GameMode::Inst();
    if (launchSkin < 0 || launchSkin >= count) {
      engine::Log::Warning("lighter: --skin " + std::to_string(launchSkin) + ": there are finishes 0 to " +
                           std::to_string(count - 1) + "; showing finish 0");
    } else if (setting && setting->GetCostItem(0, 0, launchSkin) != 0 && !setting->GetOpenItem(0, 0, launchSkin)) {
      engine::Log::Warning("lighter: --skin " + std::to_string(launchSkin) +
                           ": that finish is still locked (buy or open it on the chooser); showing finish 0");
    } else if (mode) {
      mode->chooseLighterSkin.SetValue(launchSkin);
      mode->ApplySkin(launchSkin);
    }
  }
};

// A labelled button that publishes its clicks under `name`.
SceneObject& NamedButton(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& filled,
                         std::string en, std::string ru, float fontSize) {
  engine::ButtonWidget& widget =
      ui::LabelButton(parent, name, at, size, filled, std::move(en), std::move(ru), fontSize);
  auto& button = widget.Owner().AddComponent<UxButton>();
  button.nameObject = name;
  button.btn = &widget;
  return widget.Owner();
}

// The start screen's first entrance, as the splash lifts (at once without one): later
// showings are cued by the navigation.
void StartEntrance() {
  LoadScreen* splash = LoadScreen::Inst();
  if (!splash || !splash->Owner().ActiveSelf() || !splash->endLoadingAction) {
    UxUIAnimator::SetState("start", 1);
    return;
  }
  splash->endLoadingAction = [before = std::move(splash->endLoadingAction)] {
    before();
    UxUIAnimator::SetState("start", 1);
  };
}

// A screen group: a full-canvas object whose group alpha and interactable flag the
// navigation drives.
engine::CanvasGroup& ScreenGroup(SceneObject& canvas, const std::string& name, bool active) {
  SceneObject& o = ui::Fill(canvas, name);
  auto& group = o.AddComponent<engine::CanvasGroup>();
  o.SetActive(active);
  return group;
}

// Drops in from above (the title) or grows from small (the play button) when the start screen
// is shown.
void StartCue(SceneObject& o, Vec2 offset, engine::Vec3 scaleFrom, float time) {
  auto& animator = o.AddComponent<UxUIAnimator>();
  animator.nameAnimator = "start";
  const Vec2 rest = o.GetComponent<engine::RectTransform>()->AnchoredPosition();
  // Whole values, no keep marks: a reset applies the marks themselves.
  UxUIAnimator::State first;
  first.pos = rest + offset;
  first.scale = scaleFrom;
  UxUIAnimator::State second = first;
  second.pos = rest;
  second.scale = {1, 1, 1};
  second.time = time;
  second.ease = tween::Ease::OutBack;
  animator.stateList = {first, second};
}

void BuildStartGroup(SceneObject& group) {
  engine::World& world = group.GetWorld();
  ui::AddImage(ui::Fill(group, "background")).sprite = SceneBackground(world);
  const auto panel = ui::Rounded(world, "sprites/ui/panel", 40);

  // The hidden god-mode spot: the top-left corner, drawn as nothing.
  ui::AddImage(ui::Rect(group, "cheatBtn", At(90, 90), {180, 180}), {}, Color{0, 0, 0, 0}).raycastTarget = true;

  SceneObject& title = ui::Rect(group, "title", At(540, 330), {960, 150});
  ui::Label(title, "<b>Lighter</b>", "<b>Зажигалка</b>", 130, ui::kInk).wrap = false;
  StartCue(title, {0, 100}, {1, 1, 1}, 0.5f);
  ui::Label(ui::Rect(group, "subtitle", At(540, 450), {960, 60}), "Flip the lid, strike a spark",
            "Откройте крышку и высеките искру", 42, ui::kMuted)
      .wrap = false;

  // The hero: a closed lighter in a warm pool of light.
  SceneObject& hero = ui::Rect(group, "hero", At(540, 880), {760, 760});
  ui::AddImage(hero, "sprites/fx/glow").raycastTarget = false;
  BuildLighterThumb(hero, 0, {0, 0}, 300);

  // Coins: the balance, and a tap offers more for an advert.
  SceneObject& coinsButton = ui::Rect(group, "coins", At(880, 110), {320, 120});
  auto& coinsFace = ui::Sliced(coinsButton, panel, Color::Hex(0xD8CFC4), true);
  auto& coinsWidget = coinsButton.AddComponent<engine::ButtonWidget>();
  coinsWidget.targetGraphic = &coinsFace;
  coinsWidget.pressedColor = Color::Hex(0x9A8F84);
  ui::Icon(coinsButton, "coin", "sprites/ui/coin", {-105, 0}, 72);
  SceneObject& coinsText = ui::Rect(coinsButton, "startCoins", {5, 0}, {130, 90});
  ui::AddText(coinsText, "0", 52, ui::kAccent, true).alignment = engine::TextAnchor::MiddleLeft;
  auto& coins = coinsText.AddComponent<UxTextValue>();
  coins.nameText = "startCoins";
  coins.timeChange = 0.6f;
  ui::FollowCoins(coins);
  ui::Icon(coinsButton, "more", "sprites/ui/video", {112, 0}, 60);
  auto& coinsUx = coinsButton.AddComponent<UxButton>();
  coinsUx.nameObject = "coins";
  coinsUx.btn = &coinsWidget;

  SceneObject& play = NamedButton(group, "play", At(540, 1350), {700, 200}, ui::kAccentButton, "Play", "Играть", 84);
  StartCue(play, {0, 0}, {0.6f, 0.6f, 1}, 0.45f);

  struct Small {
    const char* name;
    const char* en;
    const char* ru;
    float x;
  };
  for (const Small& s : {Small{"more", "More apps", "Ещё игры", 215}, Small{"policy", "Privacy", "Политика", 540},
                         Small{"info", "About", "Об игре", 865}}) {
    NamedButton(group, s.name, At(s.x, 1560), {300, 120}, {}, s.en, s.ru, 38);
  }
}

// The info panel: about the app, a way into the widget gallery, and a close button.
SceneObject& BuildInfoPanel(SceneObject& parent) {
  engine::World& world = parent.GetWorld();
  SceneObject& root = ui::Fill(parent, "Info");
  ui::AddImage(ui::Fill(root, "dim"), {}, Color{0, 0, 0, 0.72f}).raycastTarget = true;
  // Clear of the play button below it.
  SceneObject& card = ui::Rect(root, "card", {0, 140}, {900, 820});
  const auto sprite = ui::Rounded(world, "sprites/ui/panel", 48);
  ui::Sliced(card, sprite, Color::White(), true);
  ui::Sliced(ui::Fill(card, "backing"), sprite, Color::White(), false);
  ui::Icon(card, "icon", "sprites/ui/icon", {0, 280}, 160);
  ui::Label(ui::Rect(card, "title", {0, 160}, {820, 80}), "<b>Lighter</b>", "<b>Зажигалка</b>", 60).wrap = false;
  auto& text = ui::Label(ui::Rect(card, "text", {0, 30}, {780, 180}),
                         "Flip the lid open, roll the flint wheel down and watch the flame. Tilt the phone and it "
                         "leans.",
                         "Откройте крышку, прокрутите колёсико вниз и смотрите на пламя. Наклоните телефон — оно "
                         "наклонится.",
                         38, ui::kMuted);
  text.wrap = true;
  NamedButton(card, "toGallery", {0, -150}, {620, 120}, {}, "Widget gallery", "Галерея виджетов", 44);
  NamedButton(card, "info_close", {0, -300}, {620, 120}, ui::kAccentButton, "Close", "Закрыть", 48);
  return root;
}

}  // namespace

void BuildMainScene(engine::World& world, const MainSceneOptions& options) {
  // Back from the gallery: the splash has been seen, and the kept progress says so.
  const bool returning = Setting::Inst() != nullptr;
  world.RegisterTemplate(kInfoTemplate, [](engine::World& w, SceneObject* parent) -> SceneObject& {
    return BuildInfoPanel(parent ? *parent : w.CreateObject("infoHolder"));
  });
  engine::World::BuildScope scope(world);
  SceneObject& progress = world.CreateObject("progress");
  progress.AddComponent<Setting>();
  progress.AddComponent<Stats>();
  Ads::AdsController* kept = Ads::AdsController::instance();
  Ads::AddAdsController(world);
  if (kept) kept->RequestBanner();

  SceneObject& canvas = ui::CanvasRoot(world, "main");
  SceneObject& screens = ui::Fill(canvas, "screens");
  engine::CanvasGroup& startGroup = ScreenGroup(screens, "startScreen", true);
  engine::CanvasGroup& chooserGroup = ScreenGroup(screens, "chooseScreen", false);
  engine::CanvasGroup& lighterGroup = ScreenGroup(screens, "lighterScreen", false);

  BuildStartGroup(startGroup.Owner());
  ui::BuildChooser(chooserGroup.Owner());
  GameMode& mode = BuildLighterGroup(lighterGroup.Owner(), {0});
  mode.initProgress = [] {
    if (Setting* setting = Setting::Inst()) setting->Init();
  };
  mode.back = [] {
    if (StartScreen* start = StartScreen::Inst()) start->Back();
  };

  auto& start = canvas.AddComponent<StartScreen>();
  start.screenCanvasGroup = {&startGroup, &chooserGroup, &lighterGroup};
  start.mainCanvasRect = screens.GetComponent<engine::RectTransform>();
  start.infoTemplate = world.TemplatePrototype(kInfoTemplate);
  start.isFakeLoading = returning;
  // After the start screen, whose start-up reads the progress this one's checks need.
  auto& wiring = canvas.AddComponent<MainWiring>();
  wiring.launchSkin = options.skin;

  ui::BuildRateUs(world, 90);
  ui::BuildAdsPopup(world);
  ui::BuildToast(world);
  ui::BuildLoadScreen(world);
  // Above the splash it holds: made after the start screen, whose start-up sets the clock
  // running that the panel stops.
  ui::BuildPolicyPanel(world, 250);
}

}  // namespace app
