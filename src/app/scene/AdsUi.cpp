// The purchase UI's layout: the popup, the toast, lock buttons and ad-lock covers, in the
// gallery's house look (dark rounded panels, one accent). Leans on UiBuild and the ui sprites.
#include "app/scene/AdsUi.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/scene/UiBuild.h"
#include "app/shell/LocalizeText.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace app::ui {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

}  // namespace

Ads::UxAdsPopup& BuildAdsPopup(engine::World& world, int sortingOrder) {
  engine::World::BuildScope scope(world);
  SceneObject& root = CanvasRoot(world, "adsPopup", sortingOrder);
  // Takes every tap outside the panel, so nothing behind answers while the offer stands.
  AddImage(Fill(root, "backdrop"), {}, Color{0, 0, 0, 0.72f});

  SceneObject& panel = Rect(root, "panel", {0, 20}, {920, 800});
  auto panelSprite = Rounded(world, "sprites/ui/panel", 48);
  Sliced(panel, panelSprite, Color::White(), false);
  // The panel art is a little see-through; a second layer keeps the dimmed screen out of it.
  Sliced(Fill(panel, "backing"), panelSprite, Color::White(), false);
  // A thin accent line under the top edge.
  Sliced(Rect(panel, "rule", {0, -118}, {640, 6}, {0.5f, 1}), Rounded(world, "sprites/ui/accent", 3),
         Color::Hex(0xFF9D2E, 0.55f), false);

  // The offer's badge stands on the panel's top edge.
  SceneObject& badge = Rect(panel, "badge", {0, 0}, {190, 190}, {0.5f, 1});
  AddImage(badge, "sprites/ui/button_round").raycastTarget = false;
  engine::Resources& res = engine::Resources::Of(world);
  engine::Image& icon = Icon(badge, "icon", "sprites/ui/video", {0, 0}, 112);

  SceneObject& message = Rect(panel, "message", {0, 60}, {800, 380});
  auto& text = AddText(message, {}, 54, kInk);
  text.wrap = true;
  text.richText = true;

  engine::ButtonWidget& no = LabelButton(panel, "no", {-215, -270}, {380, 170}, {}, "No", "Нет", 60);
  engine::ButtonWidget& yes = LabelButton(panel, "yes", {215, -270}, {380, 170}, kAccentButton, "Yes", "Да", 60);

  auto& popup = root.AddComponent<Ads::UxAdsPopup>();
  popup.messageText = &text;
  popup.btnYes = &yes;
  popup.btnNo = &no;
  popup.iconImage = &icon;
  popup.iconAds = res.LoadSprite("sprites/ui/video");
  popup.iconBuy = res.LoadSprite("sprites/ui/coin");
  root.SetActive(false);
  return popup;
}

UxToast& BuildToast(engine::World& world, int sortingOrder) {
  engine::World::BuildScope scope(world);
  SceneObject& root = CanvasRoot(world, "toastCanvas", sortingOrder);
  SceneObject& toast = Rect(root, "toast", {0, 700}, {960, 220});
  Sliced(toast, Rounded(world, "sprites/ui/accent", 20), Color::White(), false);
  toast.AddComponent<engine::CanvasGroup>();
  SceneObject& label = Rect(toast, "text", {0, 0}, {900, 200});
  AddText(label, "", 44, kDarkInk, true);
  return toast.AddComponent<UxToast>();
}

UxButtonLock& BuildLockButton(SceneObject& parent, const LockButtonLayout& layout) {
  engine::World& world = parent.GetWorld();
  engine::World::BuildScope scope(world);
  const Vec2 size = layout.size;
  SceneObject& o = Rect(parent, layout.name, layout.position, size, layout.anchor);
  auto panel = Rounded(world, "sprites/ui/panel", 40);
  auto& face = Sliced(o, panel, Color::Hex(0xD8CFC4), true);
  auto& widget = o.AddComponent<engine::ButtonWidget>();
  widget.targetGraphic = &face;
  widget.pressedColor = Color::Hex(0x9A8F84);
  Fill(o, "content");

  const float mark = std::min(size.x, size.y);
  // Locked for an advert: the item dimmed under a lock, with the advert badge.
  SceneObject& veil = Fill(o, "lock");
  auto& veilImage = Sliced(veil, panel, Color{0, 0, 0, 0.6f}, false);
  Icon(veil, "padlock", "sprites/ui/lock", {0, mark * 0.06f}, mark * 0.42f);
  Icon(veil, "advert", "sprites/ui/video", {-mark * 0.05f, mark * 0.05f}, mark * 0.26f, {1, 0})
      .Owner()
      .GetComponent<engine::RectTransform>()
      ->pivot = {1, 0};

  // Locked for coins: a small lock in the corner and a price tag along the bottom.
  SceneObject& price = Fill(o, "price");
  Icon(price, "padlock", "sprites/ui/lock", {-mark * 0.13f, -mark * 0.13f}, mark * 0.22f, {1, 1});
  const float tagHeight = std::max(64.f, mark * 0.26f);
  SceneObject& tag = Rect(price, "tag", {0, tagHeight * 0.5f + mark * 0.05f}, {size.x * 0.82f, tagHeight}, {0.5f, 0});
  Sliced(tag, Rounded(world, "sprites/ui/accent", 20), Color::Hex(0x2A170A, 0.92f), false);
  Icon(tag, "coin", "sprites/ui/coin", {tagHeight * 0.55f, 0}, tagHeight * 0.8f, {0, 0.5f});
  SceneObject& costObj = Rect(tag, "cost", {tagHeight * 0.5f, 0}, {size.x * 0.82f - tagHeight * 1.2f, tagHeight});
  auto& cost = AddText(costObj, "0", tagHeight * 0.62f, Color::Hex(0xFFC46E), true);

  auto& button = o.AddComponent<UxButtonLock>();
  button.nameObject = layout.name;
  button.id = layout.id;
  button.btn = &widget;
  button.typeButton = layout.type;
  button.typeNum = layout.typeNum;
  button.idText = layout.idText;
  button.lockImage = &veilImage;
  button.coinObj = &price;
  button.costText = &cost;
  veil.SetActive(false);
  price.SetActive(false);
  return button;
}

Ads::AdsLockTablo& BuildAdLockCover(SceneObject& parent, std::string nameLock, Vec2 position, Vec2 size, Vec2 anchor) {
  engine::World& world = parent.GetWorld();
  engine::World::BuildScope scope(world);
  SceneObject& o = Rect(parent, "adLock_" + nameLock, position, size, anchor);
  auto& veil = Sliced(o, Rounded(world, "sprites/ui/panel", 40), Color{0.05f, 0.04f, 0.03f, 0.86f}, true);
  auto& widget = o.AddComponent<engine::ButtonWidget>();
  widget.targetGraphic = &veil;
  widget.normalColor = Color::White();
  widget.pressedColor = Color::Hex(0xC8C8C8);
  // The panel art is a little see-through; a second layer keeps what is locked out of sight.
  Sliced(Fill(o, "backing"), Rounded(world, "sprites/ui/panel", 40), Color{0.05f, 0.04f, 0.03f, 1}, false);
  const float mark = std::min(size.x, size.y);
  Icon(o, "padlock", "sprites/ui/lock", {0, mark * 0.16f}, mark * 0.36f);
  // A dark pill under the lock: the advert badge and what a tap does.
  const float pillHeight = std::max(72.f, mark * 0.24f);
  const float pillWidth = std::min(size.x * 0.86f, pillHeight * 6.5f);
  SceneObject& pill = Rect(o, "hint", {0, -mark * 0.24f}, {pillWidth, pillHeight});
  // The accent swatch tinted down to a warm brown (#4A3A2E), lighter than the veil around it.
  Sliced(pill, Rounded(world, "sprites/ui/accent", 20), Color{0.29f, 0.37f, 1, 0.95f}, false);
  const float badge = pillHeight * 0.8f;
  Icon(pill, "advert", "sprites/ui/video", {pillHeight * 0.15f + badge * 0.5f, 0}, badge, {0, 0.5f});
  const float textLeft = pillHeight * 0.3f + badge;
  SceneObject& label =
      Rect(pill, "label", {textLeft * 0.5f, 0}, {pillWidth - textLeft - pillHeight * 0.2f, pillHeight});
  Label(label, "Watch an ad", "Смотреть рекламу", pillHeight * 0.42f, kInk, true).wrap = false;

  auto& tablo = o.AddComponent<Ads::AdsLockTablo>();
  tablo.nameLock = std::move(nameLock);
  tablo.btnLock = &widget;
  return tablo;
}

}  // namespace app::ui
