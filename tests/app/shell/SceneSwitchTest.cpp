// The gallery and the shop, built as the app builds them, each switching to the other through
// the loading panel when its small button is tapped: the panel covers the old scene while the
// bar fills, then the other scene stands in its place.
#include <gtest/gtest.h>

#include <string>

#include "app/scene/LoadUi.h"
#include "app/scene/Scenes.h"
#include "app/shell/LoadScreen.h"
#include "common/AdsUiFixture.h"
#include "platform/engine/input/Input.h"

namespace app {
namespace {

class SceneSwitchTest : protected test::AdsNetworks, public test::UiAppFixture {
 protected:
  SceneSwitchTest() : UiAppFixture(Platform()) { world.Store().SetInt("first_launch", 1); }

  UxButton* Button(const std::string& name) const {
    for (const auto& found : world.FindAll<UxButton>(false))
      if (found.component->nameObject == name) return found.component;
    return nullptr;
  }
  void TapButton(const std::string& name) {
    UxButton* b = Button(name);
    ASSERT_TRUE(b) << "no button " << name;
    const engine::Vec3 p = b->GetTransform().Position();
    Tap({p.x, p.y});
  }
  // Taps `button`, checks the panel covers `from` halfway through the bar, and that `to` has
  // replaced it once the bar is full.
  void SwitchThrough(const std::string& button, const std::string& from, const std::string& to) {
    TapButton(button);
    world.RunFor(ui::kSceneSwitchSeconds / 2, 0.016f);
    LoadScreen* screen = LoadScreen::Inst();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->Owner().ActiveInHierarchy());
    EXPECT_EQ(screen->sceneLoadName, to);
    const float fill = screen->loadProgressImage.Get()->fillAmount;
    EXPECT_GT(fill, 0.3f);
    EXPECT_LT(fill, 0.7f);
    EXPECT_EQ(world.ActiveScene().Name(), from) << "switched before the bar was full";
    world.RunFor(ui::kSceneSwitchSeconds / 2 + 0.1f, 0.016f);
    EXPECT_EQ(world.ActiveScene().Name(), to);
    EXPECT_TRUE(Button(button == "toShop" ? "toGallery" : "toShop")) << to << " has no way back";
    LoadScreen* fresh = LoadScreen::Inst();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->Owner().ActiveInHierarchy()) << "the new scene's panel should wait hidden";
  }
};

TEST_F(SceneSwitchTest, GalleryToShopAndBack) {
  ASSERT_TRUE(BuildScene(world, {.name = "gallery"}));
  world.Step(0.016f);
  SwitchThrough("toShop", "main", "shop");
  ASSERT_TRUE(primary->Banner());
  primary->Banner()->FinishLoad();
  world.RunFor(0.1f);
  EXPECT_TRUE(primary->Banner()->Visible());
  SwitchThrough("toGallery", "shop", "gallery");
  EXPECT_TRUE(primary->Banner()->Destroyed()) << "a banner over the gallery's last row";
  SwitchThrough("toShop", "gallery", "shop");
  ASSERT_FALSE(primary->Banner()->Destroyed()) << "the shop came back without its banner";
  primary->Banner()->FinishLoad();
  world.RunFor(0.1f);
  EXPECT_TRUE(primary->Banner()->Visible());
}

TEST_F(SceneSwitchTest, TheAppsInfoPanelLeadsToTheGalleryAndTheBackKeyBackWithoutASecondSplash) {
  world.Store().SetInt("policy_accept", 1);
  ASSERT_TRUE(BuildScene(world, {.name = "main", .testMode = true}));
  world.RunFor(0.6f, 0.016f);
  EXPECT_FALSE(LoadScreen::Inst()->Owner().ActiveInHierarchy()) << "the splash is over";
  TapButton("info");
  world.RunFor(0.1f, 0.016f);
  SwitchThrough("toGallery", "main", "gallery");

  Frame([&] { engine::Input::Of(world).KeyDown(engine::Key::Escape); });
  Frame([&] { engine::Input::Of(world).KeyUp(engine::Key::Escape); });
  world.RunFor(ui::kSceneSwitchSeconds + 0.1f, 0.016f);
  EXPECT_EQ(world.ActiveScene().Name(), "main");
  world.Step(0.016f);
  EXPECT_FALSE(LoadScreen::Inst()->Owner().ActiveInHierarchy()) << "seen once per run";
  EXPECT_TRUE(Button("play"));
}

}  // namespace
}  // namespace app
