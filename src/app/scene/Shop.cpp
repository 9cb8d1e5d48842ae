// The shop's layout (the gallery's dark cards, content kept clear of the banner strip) and the
// small component that ties its buttons to the coins, the popup and the toast.
#include "app/scene/Shop.h"

#include <string>

#include "app/ads/AdsController.h"
#include "app/ads/OfferCoinsForAdvert.h"
#include "app/core/UxLab.h"
#include "app/progress/Setting.h"
#include "app/progress/Stats.h"
#include "app/scene/AdsUi.h"
#include "app/scene/LighterView.h"
#include "app/scene/LoadUi.h"
#include "app/scene/UiBuild.h"
#include "app/shell/LanguageController.h"
#include "app/ui/UxButton.h"
#include "app/ui/UxButtonLock.h"
#include "app/ui/UxTextValue.h"
#include "app/ui/UxToast.h"
#include "platform/adsdk/AdLayout.h"
#include "platform/engine/ui/ButtonWidget.h"

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using ui::kInk;
using ui::kMuted;
using ui::Label;
using ui::Sliced;

using ui::At;

// Where the content must end: the banner strip takes the bottom of the canvas.
constexpr float kContentBottom = 1920 - adsdk::kBannerHeight;

// The first six finishes, two rows of three: a row of four would squeeze the price tags. The
// three ways to open an item are all among them.
constexpr int kShopFinishCount = 6;
static_assert(kShopFinishCount <= static_cast<int>(kLighterSkinCount));

std::string CoinsText(int coins) { return std::to_string(coins); }

// Ties the buttons to the coins and the popup, and says in a toast what happened.
class ShopWiring : public engine::Component {
 public:
 protected:
  // Made before the lock buttons, so the store holds every lock before they read theirs.
  void OnActivate() override {
    if (Setting* setting = Setting::Inst()) setting->Init();
    UxButton::onClick().Subscribe([](UxButton* b) { OnClick(*b); }).AddToDeactivation(*this);
    UxButtonLock::onClickLockButton().Subscribe([](UxButtonLock* b) { OnUse(*b); }).AddToDeactivation(*this);
    UxButtonLock::buyEvent()
        .Subscribe([](const std::string&) { UxToast::Show(LanguageController::GetString("shop_bought")); })
        .AddToDeactivation(*this);
  }

  bool NeedsFrames() const override { return false; }

 private:
  static void OnClick(const UxButton& b) {
    if (b.nameObject == "coinsForAd") {
      Ads::OfferCoinsForAdvert();
    } else if (b.nameObject == "interstitial") {
      Ads::AdsController::ShowInterstitial();
    } else if (b.nameObject == "toGallery") {
      ui::SwitchScene("gallery");
    }
  }

  static void OnUse(const UxButtonLock& b) {
    if (b.nameObject == "boost") {
      UxToast::Show(LanguageController::GetString("shop_boost"));
    } else if (b.nameObject == "finish" && b.id >= 0 && b.id < kShopFinishCount) {
      const LighterSkin& f = LighterSkins()[static_cast<std::size_t>(b.id)];
      UxToast::Show(LanguageController::Format("shop_chosen", {LanguageController::Pick(f.titleRu, f.titleEn)}));
    }
  }
};

// A card behind one section with its caption at the top left.
SceneObject& Card(SceneObject& canvas, const std::shared_ptr<engine::Sprite>& panel, const std::string& name,
                  float yDown, float height, std::string en, std::string ru) {
  SceneObject& card = ui::Rect(canvas, name, At(540, yDown), {1000, height});
  Sliced(card, panel, Color::White(), false);
  auto& caption =
      Label(ui::Rect(card, "caption", {30, -18}, {900, 50}, {0, 1}), std::move(en), std::move(ru), 36, kMuted);
  caption.alignment = engine::TextAnchor::UpperLeft;
  caption.Owner().GetComponent<engine::RectTransform>()->pivot = {0, 1};
  return card;
}

// A big toolkit button with a label; `accent` picks the filled accent face.
void Button(SceneObject& parent, const std::shared_ptr<engine::Sprite>& face, const std::string& name, Vec2 at,
            Vec2 size, std::string en, std::string ru, bool accent, float fontSize = 46) {
  SceneObject& o = ui::Rect(parent, name, at, size);
  auto& image = Sliced(o, face, accent ? Color::White() : Color::Hex(0xD8CFC4), true);
  auto& widget = o.AddComponent<engine::ButtonWidget>();
  widget.targetGraphic = &image;
  widget.pressedColor = Color::Hex(0x9A8F84);
  Label(ui::Fill(o, "label"), std::move(en), std::move(ru), fontSize, accent ? ui::kDarkInk : kInk, true);
  auto& button = o.AddComponent<UxButton>();
  button.nameObject = name;
  button.btn = &widget;
}

void BuildCoins(SceneObject& canvas, const std::shared_ptr<engine::Sprite>& panel,
                const std::shared_ptr<engine::Sprite>& accent, int reward) {
  SceneObject& card = Card(canvas, panel, "coinCard", 235, 180, "Coins", "Монеты");
  ui::Icon(card, "coin", "sprites/ui/coin", {-400, -18}, 96);
  SceneObject& label = ui::Rect(card, "shopCoins", {-190, -18}, {300, 110});
  ui::AddText(label, CoinsText(0), 76, ui::kAccent, true).alignment = engine::TextAnchor::MiddleLeft;
  auto& value = label.AddComponent<UxTextValue>();
  value.nameText = "shopCoins";
  value.timeChange = 0.6f;
  value.format = FormatValue::i;
  ui::FollowCoins(value);
  std::string amount = CoinsText(reward);
  amount.insert(0, 1, '+');
  Button(card, accent, "coinsForAd", {250, -18}, {440, 130}, amount + " for an advert", amount + " за рекламу", true,
         40);
}

void BuildFinishes(SceneObject& canvas, const std::shared_ptr<engine::Sprite>& panel) {
  SceneObject& card = Card(canvas, panel, "finishCard", 755, 820, "Finishes", "Отделки");
  for (int i = 0; i < kShopFinishCount; ++i) {
    const float x = -330.f + 330.f * static_cast<float>(i % 3);
    const float y = 140.f - 370.f * static_cast<float>(i / 3);
    ui::LockButtonLayout layout;
    layout.name = "finish";
    layout.id = i;
    layout.type = UxButtonLock::TypeButtonLock::openAllChoose;
    layout.position = {x, y};
    layout.size = {300, 350};
    UxButtonLock& button = ui::BuildLockButton(card, layout);
    SceneObject* content = UxLab::FindChildObj(button.GetTransform(), "content");
    if (!content) continue;
    // The name sits between the picture and the price tag or advert badge along the bottom.
    BuildLighterThumb(*content, i, {0, 55}, 120);
    const LighterSkin& skin = LighterSkins()[static_cast<std::size_t>(i)];
    Label(ui::Rect(*content, "name", {0, -62}, {280, 46}), skin.titleEn, skin.titleRu, 34, kInk, true);
  }
}

void BuildBoost(SceneObject& canvas, const std::shared_ptr<engine::Sprite>& panel) {
  SceneObject& card =
      Card(canvas, panel, "boostCard", 1275, 180, "Every use needs an advert", "Каждый раз — за рекламу");
  ui::LockButtonLayout layout;
  layout.name = "boost";
  layout.id = 0;
  layout.typeNum = 1;
  layout.type = UxButtonLock::TypeButtonLock::openConstantly;
  layout.position = {0, -22};
  layout.size = {940, 110};
  UxButtonLock& button = ui::BuildLockButton(card, layout);
  SceneObject* content = UxLab::FindChildObj(button.GetTransform(), "content");
  if (!content) return;
  ui::Icon(*content, "video", "sprites/ui/video", {-400, 0}, 80);
  Label(ui::Rect(*content, "label", {40, 0}, {800, 100}), "Golden sparks", "Золотые искры", 46, kInk, true);
  // The marks stay as the scene sets them: an advert badge, always.
  if (engine::Image* veil = button.lockImage.Get()) veil->Owner().SetActive(false);
}

void BuildSecret(SceneObject& canvas, const std::shared_ptr<engine::Sprite>& panel) {
  SceneObject& card = Card(canvas, panel, "secretCard", 1490, 210, "Ad lock", "Замок за рекламу");
  SceneObject& secret = ui::Rect(card, "secret", {0, -20}, {940, 140});
  BuildLighterThumb(secret, 2, {-390, 0}, 80);
  Label(ui::Rect(secret, "label", {60, 0}, {760, 120}), "Lucky flint: every strike lights",
        "Счастливый кремень: искра всегда зажигает", 40, ui::kAccent, true);
  ui::BuildAdLockCover(card, "shop_secret", {0, -20}, {940, 140});
}

}  // namespace

void BuildShop(engine::World& world) {
  engine::World::BuildScope scope(world);
  SceneObject& progress = world.CreateObject("progress");
  auto& setting = progress.AddComponent<Setting>();
  progress.AddComponent<Stats>();
  // A controller kept from an earlier visit has started once already; the gallery between
  // took its banner away, so it asks for one again.
  Ads::AdsController* kept = Ads::AdsController::instance();
  Ads::AddAdsController(world);
  if (kept) kept->RequestBanner();

  SceneObject& canvas = ui::CanvasRoot(world, "shop");
  ui::AddImage(ui::Fill(canvas, "background"), {}, ui::kBackdrop).raycastTarget = false;
  const auto panel = ui::Rounded(world, "sprites/ui/panel", 40);
  const auto accent = ui::Rounded(world, "sprites/ui/accent", 20);
  Label(ui::Rect(canvas, "title", At(635, 80), {790, 100}), "<b>Lighter shop</b>", "<b>Магазин зажигалок</b>", 64);

  // Top left, clear of the title, the coin card and the adverts' own controls at the top right.
  Button(canvas, panel, "toGallery", At(130, 80), {200, 80}, "Gallery", "Галерея", false, 32);
  // Before the lock buttons: it reads the progress they read.
  canvas.AddComponent<ShopWiring>();
  BuildCoins(canvas, panel, accent, setting.db ? setting.db->coinForAds : 0);
  BuildFinishes(canvas, panel);
  BuildBoost(canvas, panel);
  BuildSecret(canvas, panel);
  Button(canvas, panel, "interstitial", At(540, kContentBottom - 80), {760, 110}, "Show an interstitial",
         "Показать полноэкранную", false, 40);

  ui::BuildAdsPopup(world);
  ui::BuildToast(world);
  ui::BuildLoadScreen(world);
  // The phone's back key leads back to the app.
  ui::BackKeySwitchesTo(world, "main");
}

}  // namespace app
