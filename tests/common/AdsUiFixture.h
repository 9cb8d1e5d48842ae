// A headless world for the purchase UI: the assets with a stand-in decoder, the generated
// sounds, scripted fakes of both ad networks, the progress keepers, and the popup and a toast
// built as scenes build them. Taps go through the real event system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ads/AdsController.h"
#include "app/ads/UxAdsPopup.h"
#include "app/core/UxLab.h"
#include "app/progress/Setting.h"
#include "app/progress/Stats.h"
#include "app/scene/AdsUi.h"
#include "app/ui/UxToast.h"
#include "common/FakeAds.h"
#include "common/UiAppFixture.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/render/ImageDecoder.h"

namespace app::test {

// Every sprite an opaque block of the asked size.
class BlockDecoder : public engine::ImageDecoder {
 public:
  std::shared_ptr<engine::Texture> Decode(const std::filesystem::path& file, engine::Vec2Int asked) override {
    const engine::Vec2Int size = asked.x > 0 && asked.y > 0 ? asked : engine::Vec2Int{64, 64};
    return engine::Texture::Solid(size.x, size.y, engine::Color::White(), file.string());
  }
};

// Made before the world, which is handed them.
struct AdsNetworks {
  std::shared_ptr<adsdk::test::FakePrimarySdk> primary = std::make_shared<adsdk::test::FakePrimarySdk>();
  std::shared_ptr<adsdk::test::FakeSecondarySdk> secondary = std::make_shared<adsdk::test::FakeSecondarySdk>();

  engine::Platform Platform() const {
    return adsdk::test::WithAds(
        {.assetRoots = {LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR}, .imageDecoder = std::make_shared<BlockDecoder>()},
        primary, secondary);
  }
};

class AdsUiFixture : protected AdsNetworks, public UiAppFixture {
 protected:
  Setting* setting = nullptr;
  Stats* stats = nullptr;
  Ads::UxAdsPopup* popup = nullptr;
  UxToast* toast = nullptr;
  engine::Text* toastText = nullptr;

  AdsUiFixture() : UiAppFixture(Platform()) {
    setting = &world.CreateObject("setting").AddComponent<Setting>();
    stats = &world.CreateObject("stats").AddComponent<Stats>();
    TestMode(false);
    popup = &ui::BuildAdsPopup(world);
    toast = &ui::BuildToast(world);
    toastText = toast->Owner().GetComponentInChildren<engine::Text>(true);
    world.Step(0.016f);
  }

  // The ads controller as the app places it, past its first launch unless asked, after its
  // first frame (the networks asked for their adverts).
  Ads::AdsController& AddController(bool firstLaunch = false) {
    if (!firstLaunch) world.Store().SetInt("first_launch", 1);
    Ads::AdsController& c = Ads::AddAdsController(world);
    world.Step(0.016f);
    return c;
  }
  // The primary network's rewarded advert the controller asked for.
  adsdk::test::FakePrimaryAd& PrimaryRewarded() { return *primary->Rewarded(); }

  void Speak(const char* language) { device::SystemLanguage::Of(world).Set(language); }
  void TestMode(bool on) {
    auto tuning = std::make_shared<StatsBase>();
    tuning->isTestMode = on;
    stats->stats = tuning;
  }
  void UseCatalogue(std::vector<DataBase::LockElement> rows, int coinForAds = 50) {
    auto db = std::make_shared<DataBase>();
    db->coinForAds = coinForAds;
    db->lockIdList = std::move(rows);
    setting->db = db;
    setting->Init();
  }

  // A named object under `root`, inactive ones included.
  static engine::SceneObject& Child(engine::SceneObject& root, std::string_view name) {
    engine::SceneObject* found = UxLab::FindChildObj(root.GetTransform(), name);
    if (!found) ADD_FAILURE() << "no object " << name;
    return found ? *found : root;
  }
  static engine::Vec2 At(const engine::SceneObject& o) {
    const engine::Vec3 p = o.GetTransform().Position();
    return {p.x, p.y};
  }
  engine::SceneObject& PopupObject() const { return popup->Owner(); }
  const std::string& Message() const { return popup->messageText->text; }
  // Taps the popup's buttons as the user does.
  void TapYes() { Tap(At(Child(PopupObject(), "yes"))); }
  void TapNo() { Tap(At(Child(PopupObject(), "no"))); }
  bool ToastShows(std::string_view text) const {
    return toast->Owner().ActiveSelf() && toastText && toastText->text == text;
  }
};

// Counts the values on eventOk for one opening, as callers subscribe.
struct OkCounter {
  int count = 0;
  void Subscribe() {
    Ads::UxAdsPopup::eventOk().First().Subscribe([this](bool) { ++count; }).AddTo(Ads::UxAdsPopup::disPopup());
  }
};

}  // namespace app::test
