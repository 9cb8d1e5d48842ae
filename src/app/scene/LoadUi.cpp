// The loading panel's layout and its spinner's tuning.
#include "app/scene/LoadUi.h"

#include <numbers>
#include <string>

#include "app/ads/UxAdsPopup.h"
#include "app/scene/UiBuild.h"
#include "app/shell/AnimationLoading.h"
#include "app/shell/LoadScreen.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"

namespace app::ui {

namespace {

// Radians per second of each spark: close enough that they travel as a group, far enough
// apart that they keep passing one another.
constexpr float kSparkSpeeds[] = {2.2f, 2.6f, 3.0f, 3.4f, 3.8f};

}  // namespace

LoadScreen& BuildLoadScreen(engine::World& world, int sortingOrder) {
  engine::World::BuildScope scope(world);
  engine::SceneObject& root = CanvasRoot(world, "loadScreen", sortingOrder);
  // Takes every tap, so nothing behind the panel can be pressed while it loads.
  AddImage(Fill(root, "background"), {}, kBackdrop);
  Icon(root, "icon", "sprites/ui/icon", At(540, 700), 280);
  Label(Rect(root, "caption", At(540, 960), {900, 90}), "Loading…", "Загрузка…", 56, kInk, true);

  engine::SceneObject& spinner = Rect(root, "spinner", At(540, 1110), {320, 120});
  auto& animation = spinner.AddComponent<AnimationLoading>();
  animation.sinCosV2 = {130, 24};
  animation.sizeCircle = 2;
  // The spinner stands at the canvas' middle: one full turn there puts its sparks at their
  // largest and highest in the centre and shrinks them almost to nothing at the swing's ends.
  animation.unitsPerRadian = 540.f / (2 * std::numbers::pi_v<float>);
  for (std::size_t i = 0; i < std::size(kSparkSpeeds); ++i) {
    engine::Image& spark = Icon(spinner, "spark" + std::to_string(i), "sprites/fx/spark", {0, 0}, 40);
    animation.images.push_back({&spark, kSparkSpeeds[i]});
  }

  AddImage(Rect(root, "loadTrack", At(540, 1260), {720, 36}), "sprites/ui/bar_track").raycastTarget = false;
  engine::Image& bar = AddImage(Rect(root, "loadBar", At(540, 1260), {720, 36}), "sprites/ui/bar");
  bar.type = engine::Image::Type::Filled;
  bar.fillMethod = engine::Image::FillMethod::Horizontal;
  bar.fillOrigin = engine::Image::Left;
  bar.fillAmount = 0;
  bar.raycastTarget = false;

  auto& screen = root.AddComponent<LoadScreen>();
  screen.loadProgressImage = &bar;
  root.SetActive(false);
  return screen;
}

namespace {

class BackKeySwitch : public engine::Component {
 public:
  std::string scene;
  bool NeedsFrames() const override { return false; }  // woken by the key

 protected:
  void OnUpdate() override {
    if (switched_ || !engine::Input::Of(GetWorld()).BackPressedThisFrame() || Ads::UxAdsPopup::TookBackKey()) return;
    switched_ = true;
    SwitchScene(scene);
  }

 private:
  bool switched_ = false;
};

}  // namespace

void BackKeySwitchesTo(engine::World& world, std::string scene) {
  world.CreateObject("backKey").AddComponent<BackKeySwitch>().scene = std::move(scene);
}

void SwitchScene(std::string_view scene) {
  LoadScreen* screen = LoadScreen::Inst();
  if (!screen) {
    engine::Log::Error("Нет экрана загрузки для сцены <b>" + std::string(scene) + "</b>");
    return;
  }
  screen->Load(scene, kSceneSwitchSeconds);
}

}  // namespace app::ui
