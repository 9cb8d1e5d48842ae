// The chooser's layout in the house look (dark cards, one warm accent), and the small wiring
// that keeps the "choose" button on the selected finish and the balance counting.
#include "app/scene/ChooserUi.h"

#include <string>
#include <vector>

#include "app/core/UxLab.h"
#include "app/lighter/GameMode.h"
#include "app/progress/Setting.h"
#include "app/scene/AdsUi.h"
#include "app/scene/LighterView.h"
#include "app/scene/UiBuild.h"
#include "app/shell/ChooseScreen.h"
#include "app/ui/UxButton.h"
#include "app/ui/UxButtonLock.h"
#include "app/ui/UxItem.h"
#include "app/ui/UxTextValue.h"
#include "app/ui/UxToogle.h"
#include "app/ui/UxUIAnimator.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"

namespace app::ui {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

constexpr int kChooserColumns = 4;
constexpr Vec2 kChooserCard{235, 350};
constexpr float kChooserThumbWidth = 120;

// Keeps the "choose" button on the selected finish, with that finish's lock and price, and
// every card's marks true after a purchase made through another button.
class ChooserWiring : public engine::Component {
 public:
  engine::Ref<UxButtonLock> chooseButton;
  std::vector<engine::Ref<UxButtonLock>> cards;
  // Each card's selection mark, by skin.
  std::vector<engine::Ref<engine::SceneObject>> marks;
  // The switches: their tracks show the accent when on, a dark brown when off.
  std::vector<engine::Ref<UxToogle>> switches;
  bool NeedsFrames() const override { return false; }

 protected:
  void OnActivate() override {
    for (auto& ref : switches)
      if (UxToogle* t = ref.Get())
        t->isOn
            .Subscribe([track = t->mainImage](bool on) {
              if (engine::Image* image = track.Get()) image->color = on ? Color::White() : Color::Hex(0x4A3A30);
            })
            .AddToDeactivation(*this);
    if (GameMode* mode = GameMode::Inst())
      mode->chooseLighterSkin.Subscribe([this](int skin) { Follow(skin); }).AddToDeactivation(*this);
    auto refresh = [this](int) { RefreshAll(); };
    if (UxButtonLock* b = chooseButton.Get()) b->numLock.Skip(1).Subscribe(refresh).AddToDeactivation(*this);
    for (auto& card : cards)
      if (UxButtonLock* b = card.Get()) b->numLock.Skip(1).Subscribe(refresh).AddToDeactivation(*this);
  }

 private:
  void Follow(int skin) {
    if (UxButtonLock* b = chooseButton.Get()) b->SetItem(skin);
    for (std::size_t i = 0; i < marks.size(); ++i)
      if (SceneObject* mark = marks[i].Get()) mark->SetActive(static_cast<int>(i) == skin);
    // The glow inside the card goes with the mark.
    for (auto& card : cards)
      if (UxButtonLock* b = card.Get())
        if (SceneObject* glow = UxLab::FindChildObj(b->GetTransform(), "glow")) glow->SetActive(b->id == skin);
  }
  void RefreshAll() {
    for (auto& card : cards)
      if (UxButtonLock* b = card.Get()) b->SetItem(b->id);
    if (UxButtonLock* b = chooseButton.Get()) b->SetItem(b->id);
  }
};

struct ChooserCard {
  UxButtonLock* button;
  SceneObject* mark;
  std::shared_ptr<const engine::Sprite> lid, body;
};

// One finish: a lock button with the closed lighter and its name. The item's frame (object 0)
// and glow (object 3) sit in a mark shown only on the selected card.
ChooserCard SkinCard(SceneObject& parent, int skin, Vec2 at) {
  LockButtonLayout layout;
  layout.name = "choose_skin";
  layout.id = skin;
  layout.type = UxButtonLock::TypeButtonLock::openAllChoose;
  layout.position = at;
  layout.size = kChooserCard;
  UxButtonLock& button = BuildLockButton(parent, layout);
  SceneObject& card = button.Owner();
  SceneObject& mark = Fill(card, "selected");
  mark.SetAsFirstSibling();
  SceneObject& ring = Rect(mark, "ring", {0, 0}, kChooserCard + Vec2{16, 16});
  Sliced(ring, Rounded(card.GetWorld(), "sprites/ui/select_ring", 48), Color::White(), false);
  SceneObject* content = UxLab::FindChildObj(button.GetTransform(), "content");
  SceneObject& holder = content ? *content : card;
  auto& glow = AddImage(Rect(holder, "glow", {0, 68}, {300, 300}), "sprites/fx/glow");
  glow.raycastTarget = false;
  // The chooser repaints these: lid object 1, body object 2 of the card's item.
  const auto [lid, body] = BuildLighterThumb(holder, skin, {0, 68}, kChooserThumbWidth);
  const LighterSkin& art = LighterSkins()[static_cast<std::size_t>(skin)];
  // Between the picture and the price tag along the bottom.
  Label(Rect(holder, "name", {0, -56}, {220, 44}), art.titleEn, art.titleRu, 32, kInk, true).wrap = false;
  auto& item = card.AddComponent<UxItem>();
  item.idName = "choose";
  item.num = skin;
  item.objs = {&ring, &lid->Owner(), &body->Owner(), &glow.Owner()};
  return {&button, &mark, lid->sprite, body->sprite};
}

// One switch: a caption over a track with a sliding knob, stored under its name. `at` is the
// track's centre on the card; the caption sits above it, `captionWidth` wide.
UxToogle& ChooserSwitch(SceneObject& card, const std::string& name, Vec2 at, float captionWidth, std::string en,
                        std::string ru) {
  engine::World& world = card.GetWorld();
  Label(Rect(card, name + "Caption", at + Vec2{0, 82}, {captionWidth, 50}), std::move(en), std::move(ru), 34, kMuted,
        true)
      .wrap = false;
  SceneObject& area = Rect(card, name, at, {200, 104});
  auto& track = Sliced(area, AccentFace(world), Color::White(), true);
  SceneObject& knob = Rect(area, "knob", {-48, 0}, {84, 84});
  AddImage(knob, "sprites/gallery/round").raycastTarget = false;
  auto& toggle = area.AddComponent<UxToogle>();
  toggle.nameToggle = name;
  toggle.mainImage = &track;
  toggle.pickerRect = knob.GetComponent<engine::RectTransform>();
  toggle.moveXRange = {-48, 48};
  return toggle;
}

// The chosen screen's elements come in from below when the chooser is shown.
void RiseIn(SceneObject& o, Vec2 rest, float delay) {
  auto& animator = o.AddComponent<UxUIAnimator>();
  animator.nameAnimator = "choose";
  // Whole values, no keep marks: a reset applies the marks themselves.
  UxUIAnimator::State from;
  from.pos = rest + Vec2{0, -80};
  UxUIAnimator::State to = from;
  to.pos = rest;
  to.time = 0.35f + delay;
  to.ease = tween::Ease::OutCubic;
  animator.stateList = {from, to};
}

}  // namespace

ChooseScreen& BuildChooser(SceneObject& group) {
  engine::World& world = group.GetWorld();
  AddImage(Fill(group, "background")).sprite = SceneBackground(world);
  const auto panel = Rounded(world, "sprites/ui/panel", 40);
  auto& wiring = group.AddComponent<ChooserWiring>();

  // Top bar: back, title, balance.
  RoundBackButton(group, "back_choose", At(110, 110), {150, 150});
  Label(Rect(group, "title", At(530, 110), {560, 90}), "<b>Choose a lighter</b>", "<b>Выбор зажигалки</b>", 50).wrap =
      false;
  SceneObject& balance = Rect(group, "balance", At(935, 110), {230, 96});
  Sliced(balance, panel, Color::White(), false);
  Icon(balance, "coin", "sprites/ui/coin", {-70, 0}, 64);
  SceneObject& coinsText = Rect(balance, "chooserCoins", {38, 0}, {130, 80});
  AddText(coinsText, "0", 52, kAccent, true).alignment = engine::TextAnchor::MiddleLeft;
  auto& coins = coinsText.AddComponent<UxTextValue>();
  coins.nameText = "chooserCoins";
  coins.timeChange = 0.6f;
  FollowCoins(coins);

  // The finishes, two rows of four.
  SceneObject& grid = Rect(group, "skins", At(540, 610), {1040, 780});
  auto& screen = group.AddComponent<ChooseScreen>();
  screen.selectColor = Color::Hex(0xFFB347);
  const int skins = static_cast<int>(LighterSkins().size());
  for (int i = 0; i < skins; ++i) {
    const float x = (static_cast<float>(i % kChooserColumns) - 1.5f) * (kChooserCard.x + 20);
    const float y = 195.f - static_cast<float>(i / kChooserColumns) * (kChooserCard.y + 40);
    const ChooserCard card = SkinCard(grid, i, {x, y});
    wiring.cards.emplace_back(card.button);
    wiring.marks.emplace_back(card.mark);
    screen.thumbnailUp.push_back(card.lid);
    screen.thumbnailDown.push_back(card.body);
  }
  RiseIn(grid, grid.GetComponent<engine::RectTransform>()->AnchoredPosition(), 0);

  // The switches on one card: the app's three over the lighter's four extras, split by a rule.
  SceneObject& switches = Rect(group, "switches", At(540, 1222), {1000, 440});
  Sliced(switches, panel, Color::White(), false);
  wiring.switches = {&ChooserSwitch(switches, "sound", {-320, 78}, 300, "Sound", "Звук"),
                     &ChooserSwitch(switches, "sleep", {0, 78}, 300, "Screen sleep", "Сон экрана"),
                     &ChooserSwitch(switches, "vibration", {320, 78}, 300, "Vibration", "Вибрация"),
                     &ChooserSwitch(switches, "blow", {-369, -140}, 236, "Blow it out", "Задуть"),
                     &ChooserSwitch(switches, "wave", {-123, -140}, 236, "Wave it", "Взмах"),
                     &ChooserSwitch(switches, "touch", {123, -140}, 236, "Touch it", "Касание"),
                     &ChooserSwitch(switches, "burnTime", {369, -140}, 236, "Burn time", "Время огня")};
  auto& rule = AddImage(Rect(switches, "rule", {0, -8}, {920, 3}), "sprites/ui/plain", Color::Hex(0x3A2F27));
  rule.raycastTarget = false;
  RiseIn(switches, switches.GetComponent<engine::RectTransform>()->AnchoredPosition(), 0.05f);

  // The way on: a lock button that follows the selected finish, so a locked one is offered
  // instead of taken to the lighter.
  LockButtonLayout layout;
  layout.name = "choose";
  layout.type = UxButtonLock::TypeButtonLock::openAllChoose;
  layout.position = At(540, 1570);
  layout.size = {700, 150};
  UxButtonLock& choose = BuildLockButton(group, layout);
  if (auto* face = choose.Owner().GetComponent<engine::Image>()) {
    face->sprite = AccentFace(world);
    face->color = Color::White();
  }
  if (SceneObject* content = UxLab::FindChildObj(choose.GetTransform(), "content"))
    Label(Fill(*content, "label"), "<b>Light it</b>", "<b>Зажечь</b>", 64, kDarkInk, true).wrap = false;
  // The lock and a price go at the right end of the wide button, clear of its label.
  if (SceneObject* veil = UxLab::FindChildObj(choose.GetTransform(), "lock"))
    if (SceneObject* padlock = veil->Find("padlock"))
      if (auto* rt = padlock->GetComponent<engine::RectTransform>()) {
        rt->anchorMin = rt->anchorMax = {1, 0.5f};
        rt->sizeDelta = {76, 76};
        rt->SetAnchoredPosition({-150, 0});
      }
  if (SceneObject* tag = UxLab::FindChildObj(choose.GetTransform(), "tag"))
    if (auto* rt = tag->GetComponent<engine::RectTransform>()) {
      rt->anchorMin = rt->anchorMax = {1, 0.5f};
      rt->sizeDelta = {150, 64};
      rt->SetAnchoredPosition({-88, 0});
      if (SceneObject* coin = tag->Find("coin"))
        if (auto* coinRect = coin->GetComponent<engine::RectTransform>()) {
          coinRect->sizeDelta = {48, 48};
          coinRect->SetAnchoredPosition({32, 0});
        }
      if (SceneObject* cost = tag->Find("cost"))
        if (auto* costRect = cost->GetComponent<engine::RectTransform>()) {
          costRect->sizeDelta = {90, 64};
          costRect->SetAnchoredPosition({24, 0});
        }
    }
  wiring.chooseButton = &choose;
  RiseIn(choose.Owner(), layout.position, 0.1f);

  return screen;
}

}  // namespace app::ui
