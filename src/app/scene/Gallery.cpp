// The gallery's layout (a portrait column of dark cards) and the small component that ties
// the buttons' streams to what they show. Leans on the toolkit widgets and UiBuild.
#include "app/scene/Gallery.h"

#include <string>
#include <utility>

#include "app/ads/AdsController.h"
#include "app/scene/LoadUi.h"
#include "app/scene/UiBuild.h"
#include "app/shell/LanguageController.h"
#include "app/ui/CustomShapeButton.h"
#include "app/ui/UxAnimator.h"
#include "app/ui/UxButton.h"
#include "app/ui/UxButtonSwitch.h"
#include "app/ui/UxPad.h"
#include "app/ui/UxSlider.h"
#include "app/ui/UxTextValue.h"
#include "app/ui/UxToast.h"
#include "app/ui/UxToogle.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/rx/CompositeDisposable.h"

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

using ui::kAccent;
using ui::kInk;
using ui::kMuted;
using ui::Label;
using ui::Sliced;

using ui::At;

// A tally line in the device's language.
std::string Tally(const char* key, int count) { return LanguageController::Format(key, {std::to_string(count)}); }

struct Skin {
  std::shared_ptr<engine::Sprite> panel;   // dark, rounded
  std::shared_ptr<engine::Sprite> accent;  // accent, rounded as the panel
};

// A card behind one row of the gallery with its caption at the top left.
SceneObject& Card(SceneObject& canvas, const Skin& skin, const std::string& name, float yDown, float height,
                  std::string en, std::string ru) {
  SceneObject& card = ui::Rect(canvas, name, At(540, yDown), {1000, height});
  Sliced(card, skin.panel, Color::White(), false);
  auto& caption =
      Label(ui::Rect(card, "caption", {30, -20}, {900, 50}, {0, 1}), std::move(en), std::move(ru), 36, kMuted);
  caption.alignment = engine::TextAnchor::UpperLeft;
  caption.Owner().GetComponent<engine::RectTransform>()->pivot = {0, 1};
  return card;
}

// A big named toolkit button with a label; `accent` picks the filled accent face.
UxButton& Button(SceneObject& parent, const Skin& skin, const std::string& name, Vec2 at, Vec2 size, std::string en,
                 std::string ru, bool accent = false) {
  SceneObject& o = ui::Rect(parent, name, at, size);
  auto& face = Sliced(o, accent ? skin.accent : skin.panel, accent ? Color::White() : Color::Hex(0xD8CFC4), true);
  auto& widget = o.AddComponent<engine::ButtonWidget>();
  widget.targetGraphic = &face;
  widget.pressedColor = Color::Hex(0x9A8F84);
  Label(ui::Fill(o, "label"), std::move(en), std::move(ru), 48, accent ? Color::Hex(0x1E1814) : kInk).bold = true;
  auto& button = o.AddComponent<UxButton>();
  button.nameObject = name;
  button.btn = &widget;
  return button;
}

// Ties the buttons' streams to the widgets they drive, for as long as the gallery is active.
class GalleryWiring : public engine::Component {
 public:
  engine::Ref<UxButton> hold;
  engine::Ref<engine::Image> holdFill;
  engine::Ref<engine::Text> holdCount;
  engine::Ref<UxPad> pad;
  engine::Ref<UxTextValue> coins;
  engine::Ref<engine::Text> roundCount;
  engine::Ref<UxToogle> toggle;
  engine::Ref<engine::Image> toggleTrack;
  engine::Ref<UxSlider> slider;
  engine::Ref<engine::Text> sliderLabel;

 protected:
  void OnActivate() override {
    // The gallery keeps no strip free for a banner: one brought along from the shop goes.
    if (Ads::AdsController* ads = Ads::AdsController::instance()) ads->RemoveBanner();
    if (UxPad* p = pad.Get()) p->OnEnableInScene();
    UxButton::onClick().Subscribe([this](UxButton* b) { OnClick(b->nameObject); }).AddToDeactivation(*this);
    UxButton::onLongTap()
        .Subscribe([this](UxButton* b) {
          if (b->nameObject != "hold") return;
          ++longTaps_;
          if (engine::Text* t = holdCount.Get()) t->text = Tally("gallery_long_taps", longTaps_);
          UxToast::Show(LanguageController::GetString("gallery_long_tap"));
        })
        .AddToDeactivation(*this);
    if (UxButton* h = hold.Get())
      h->longTapValue
          .Subscribe([this](float v) {
            if (engine::Image* fill = holdFill.Get()) fill->fillAmount = v;
          })
          .AddToDeactivation(*this);
    if (UxToogle* t = toggle.Get())
      t->isOn
          .Subscribe([this](bool on) {
            if (engine::Image* track = toggleTrack.Get()) track->color = on ? Color::White() : Color::Hex(0x4A4440);
          })
          .AddToDeactivation(*this);
    if (UxSlider* s = slider.Get())
      s->sliderValue
          .Subscribe([this](float v) {
            if (engine::Text* t = sliderLabel.Get()) t->text = std::to_string(static_cast<int>(v + 0.5f));
          })
          .AddToDeactivation(*this);
  }

 private:
  void OnClick(const std::string& name) {
    if (name == "toast") {
      UxToast::Show(LanguageController::GetString("gallery_hello"));
    } else if (name == "pad") {
      if (UxPad* p = pad.Get()) p->BtnShow(-1);
    } else if (name == "padClose") {
      if (UxPad* p = pad.Get()) p->BtnHide(-1);
    } else if (name == "coins") {
      if (UxTextValue* c = coins.Get()) c->value.SetValue(c->value.Value() + 250);
    } else if (name == "toShop") {
      ui::SwitchScene("shop");
    } else if (name == "round") {
      ++roundTaps_;
      if (engine::Text* t = roundCount.Get()) t->text = Tally("gallery_taps", roundTaps_);
    }
  }

  int longTaps_ = 0;
  int roundTaps_ = 0;
};

void BuildHold(SceneObject& canvas, const Skin& skin, GalleryWiring& wiring) {
  SceneObject& card = Card(canvas, skin, "holdCard", 270, 260, "Long tap", "Долгое нажатие");
  UxButton& hold = Button(card, skin, "hold", {-190, -25}, {560, 160}, "Hold me", "Удерживай");
  hold.isUseLongTap = true;
  // The progress fill draws over the face and under the label; cut from the face's own rounded
  // nine-slice, it keeps the button's corners.
  SceneObject& fillObj = hold.Owner().GetWorld().CreateObject("fill", &hold.Owner());
  fillObj.AddComponent<engine::RectTransform>().Stretch();
  auto& fill = Sliced(fillObj, skin.accent, Color{1, 1, 1, 0.8f}, false);
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  fill.fillAmount = 0;
  fillObj.SetAsFirstSibling();
  auto& count =
      ui::AddText(ui::Rect(card, "holdCount", {290, -25}, {360, 100}), Tally("gallery_long_taps", 0), 40, kInk);
  wiring.hold = &hold;
  wiring.holdFill = &fill;
  wiring.holdCount = &count;
}

void BuildToggle(SceneObject& canvas, const Skin& skin, GalleryWiring& wiring) {
  SceneObject& card = Card(canvas, skin, "toggleCard", 520, 200, "Toggle", "Переключатель");
  SceneObject& area = ui::Rect(card, "galleryToggle", {330, -20}, {260, 140});
  // The accent sprite, tinted: its own colour when on, a dark brown when off.
  auto& track = Sliced(area, skin.accent, Color::White(), true);
  SceneObject& knob = ui::Rect(area, "knob", {-60, 0}, {110, 110});
  ui::AddImage(knob, "sprites/gallery/round", Color::White()).raycastTarget = false;
  auto& toggle = area.AddComponent<UxToogle>();
  toggle.nameToggle = "galleryToggle";
  toggle.mainImage = &track;
  toggle.pickerRect = knob.GetComponent<engine::RectTransform>();
  toggle.moveXRange = {-60, 60};
  SceneObject& on = ui::Rect(card, "textOn", {-160, -20}, {560, 100});
  Label(on, "On", "Вкл", 56, kAccent).bold = true;
  toggle.textOnCanvasGroup = &on.AddComponent<engine::CanvasGroup>();
  SceneObject& off = ui::Rect(card, "textOff", {-160, -20}, {560, 100});
  Label(off, "Off", "Выкл", 56, kMuted).bold = true;
  toggle.textOffCanvasGroup = &off.AddComponent<engine::CanvasGroup>();
  wiring.toggle = &toggle;
  wiring.toggleTrack = &track;
}

void BuildSlider(SceneObject& canvas, const Skin& skin, GalleryWiring& wiring) {
  SceneObject& card =
      Card(canvas, skin, "sliderCard", 750, 220, "Slider (kept after a restart)", "Ползунок (сохраняется)");
  // The widget's rect is the touch target; the thin track and the fill are drawn inside it. At
  // either end the handle stays inside the card's margin and clear of the value's box.
  SceneObject& o = ui::Rect(card, "gallerySlider", {-80, -25}, {670, 140});
  SceneObject& track = ui::Rect(o, "track", {0, 0}, {670, 24});
  Sliced(track, skin.panel, Color::Hex(0x5A4E45), false);
  SceneObject& fillArea = ui::Rect(o, "fillArea", {0, 0}, {670, 24});
  SceneObject& fill = ui::Fill(fillArea, "fill");
  // A thin pill: the small accent swatch, whose 12-unit corners fit the track's height.
  Sliced(fill, ui::Rounded(card.GetWorld(), "sprites/ui/accent", 12), Color::White(), false);
  SceneObject& handleArea = ui::Fill(o, "handleArea");
  SceneObject& handle = ui::Fill(handleArea, "handle");
  handle.GetComponent<engine::RectTransform>()->sizeDelta = {110, 0};
  auto& knob = ui::AddImage(handle, "sprites/gallery/round", kAccent);
  knob.preserveAspect = true;
  knob.raycastTarget = false;
  auto& widget = o.AddComponent<engine::SliderWidget>();
  widget.color = Color{0, 0, 0, 0};  // the touch area stays invisible
  widget.minValue = 0;
  widget.maxValue = 100;
  widget.wholeNumbers = true;
  widget.fillRect = fill.GetComponent<engine::RectTransform>();
  widget.handleRect = handle.GetComponent<engine::RectTransform>();
  auto& slider = o.AddComponent<UxSlider>();
  slider.nameSlider = "gallerySlider";
  slider.sliderValue.SetValue(30);
  auto& value = ui::AddText(ui::Rect(card, "sliderValue", {400, -25}, {140, 100}), "30", 56, kAccent, true);
  wiring.slider = &slider;
  wiring.sliderLabel = &value;
}

void BuildPadAndToast(SceneObject& canvas, const Skin& skin) {
  SceneObject& card = Card(canvas, skin, "popupCard", 990, 220, "Pad and toast", "Панель и сообщение");
  Button(card, skin, "pad", {-245, -25}, {450, 150}, "Open pad", "Панель");
  Button(card, skin, "toast", {245, -25}, {450, 150}, "Show toast", "Тост");
}

void BuildCoins(SceneObject& canvas, const Skin& skin, GalleryWiring& wiring) {
  SceneObject& card = Card(canvas, skin, "coinCard", 1230, 220, "Counting label", "Счётчик монет");
  SceneObject& label = ui::Rect(card, "galleryCoins", {-230, -25}, {480, 120});
  ui::AddText(label, "0", 80, kAccent, true);
  auto& coins = label.AddComponent<UxTextValue>();
  coins.nameText = "galleryCoins";
  coins.timeChange = 1.0f;
  coins.format = FormatValue::i;
  Button(card, skin, "coins", {245, -25}, {450, 150}, "+250 coins", "+250 монет", true);
  wiring.coins = &coins;
}

void BuildAnimationAndShape(SceneObject& canvas, const Skin& skin, GalleryWiring& wiring) {
  SceneObject& card = Card(canvas, skin, "shapeCard", 1500, 280, "Frames · round button", "Кадры · круглая кнопка");
  engine::World& world = canvas.GetWorld();

  SceneObject& coin = ui::Rect(card, "coinSpin", {-380, -20}, {170, 170});
  auto& coinImage = ui::AddImage(coin);
  coinImage.raycastTarget = false;
  coinImage.preserveAspect = true;
  auto& anim = world.CreateObject("animator", &coin).AddComponent<UxAnimator>();
  anim.image = &coinImage;
  for (int i = 0; i < 4; ++i)
    anim.frameList.push_back(
        {engine::Resources::Of(world).LoadSprite("sprites/gallery/coin_" + std::to_string(i)), 0.12f, 0.12f});

  // A square rect around a round sprite: its corners are transparent and take no taps.
  SceneObject& round = ui::Rect(card, "round", {80, -20}, {200, 200});
  auto& face = ui::AddImage(round, "sprites/gallery/round", Color::White());
  round.AddComponent<CustomShapeButton>();
  auto& widget = round.AddComponent<engine::ButtonWidget>();
  widget.targetGraphic = &face;
  widget.normalColor = kAccent;
  widget.highlightedColor = kAccent;
  widget.pressedColor = Color::Hex(0x7A4410);
  auto& button = round.AddComponent<UxButton>();
  button.nameObject = "round";
  button.btn = &widget;
  auto& count = ui::AddText(ui::Rect(card, "roundCount", {340, -20}, {280, 100}), Tally("gallery_taps", 0), 44, kInk);
  wiring.roundCount = &count;
}

void BuildSwitches(SceneObject& canvas, const Skin& skin) {
  SceneObject& card = Card(canvas, skin, "switchCard", 1770, 220, "Sound and vibration", "Звук и вибрация");
  struct Entry {
    const char* name;
    const char* sprite;
    UxButtonSwitch::ButtonType type;
    float x;
  };
  for (const Entry& e : {Entry{"soundSwitch", "sprites/gallery/sound", UxButtonSwitch::ButtonType::sound, -140},
                         Entry{"vibroSwitch", "sprites/gallery/vibro", UxButtonSwitch::ButtonType::vibro, 140}}) {
    SceneObject& o = ui::Rect(card, e.name, {e.x, -25}, {160, 160});
    Sliced(o, skin.panel, Color::Hex(0xD8CFC4), true);
    // The icon shows the state: its off and on sprites, and the press tint.
    auto& icon = ui::AddImage(ui::Rect(o, "icon", {0, 0}, {110, 110}));
    icon.raycastTarget = false;
    o.AddComponent<engine::ButtonWidget>().targetGraphic = &icon;
    auto& sw = o.AddComponent<UxButtonSwitch>();
    sw.type = e.type;
    engine::Resources& res = engine::Resources::Of(canvas.GetWorld());
    sw.spriteList = {res.LoadSprite(std::string(e.sprite) + "_off"), res.LoadSprite(e.sprite)};
  }
}

// The pad: a panel that slides up from below the canvas, with a close button.
UxPad& BuildPad(SceneObject& canvas, const Skin& skin) {
  SceneObject& panel = ui::Rect(canvas, "padPanel", {0, 0}, {1000, 700}, {0.5f, 0});
  Sliced(panel, skin.panel, Color::White(), true);
  // The panel sprite is see-through in part; a second layer hides the rows behind.
  Sliced(ui::Fill(panel, "backing"), skin.panel, Color::White(), false);
  Label(ui::Rect(panel, "title", {0, 220}, {900, 90}), "This is a pad", "Это выдвижная панель", 60, kAccent).bold =
      true;
  Label(ui::Rect(panel, "body", {0, 80}, {860, 160}), "It slides in and out with a tween.",
        "Она выезжает и уезжает плавно.", 44);
  Button(panel, skin, "padClose", {0, -170}, {520, 160}, "Close", "Закрыть", true);
  auto& pad = canvas.GetWorld().CreateObject("pad", &canvas).AddComponent<UxPad>();
  pad.padRect = panel.GetComponent<engine::RectTransform>();
  pad.showType = 1;
  pad.hideType = 1;
  pad.showV3 = {0, 380, 0};
  pad.hideV3 = {0, -400, 0};
  return pad;
}

void BuildToast(SceneObject& canvas, const Skin& skin) {
  // Low on the page, as toasts are: clear of the title, and of the last card's caption.
  SceneObject& toast = ui::Rect(canvas, "toast", At(540, 1802), {760, 130});
  Sliced(toast, skin.accent, Color::White(), false);
  toast.AddComponent<engine::CanvasGroup>();
  ui::AddText(ui::Fill(toast, "text"), "", 52, Color::Hex(0x1E1814), true);
  toast.AddComponent<UxToast>();
}

}  // namespace

void BuildGallery(engine::World& world) {
  engine::World::BuildScope scope(world);
  SceneObject& canvas = ui::CanvasRoot(world, "gallery");
  ui::AddImage(ui::Fill(canvas, "background"), {}, ui::kBackdrop).raycastTarget = false;
  const Skin skin{ui::Rounded(world, "sprites/ui/panel", 40), ui::AccentFace(world)};

  Label(ui::Rect(canvas, "title", At(635, 80), {790, 100}), "<b>Toolkit gallery</b>", "<b>Галерея виджетов</b>", 64);
  // Top left, beside the title (moved right to make room for it) and above every card.
  Button(canvas, skin, "toShop", At(130, 80), {200, 80}, "Shop", "Магазин")
      .Owner()
      .Find("label")
      ->GetComponent<engine::Text>()
      ->fontSize = 32;
  auto& wiring = canvas.AddComponent<GalleryWiring>();
  BuildHold(canvas, skin, wiring);
  BuildToggle(canvas, skin, wiring);
  BuildSlider(canvas, skin, wiring);
  BuildPadAndToast(canvas, skin);
  BuildCoins(canvas, skin, wiring);
  BuildAnimationAndShape(canvas, skin, wiring);
  BuildSwitches(canvas, skin);
  wiring.pad = &BuildPad(canvas, skin);
  BuildToast(canvas, skin);
  ui::BuildLoadScreen(world);
  // The phone's back key leads back to the app.
  ui::BackKeySwitchesTo(world, "main");
}

}  // namespace app
