// The lighter controller: the lid gates the flame and the wheel's hit area, closing the
// lighter, skins, and no doubled subscriptions on a second activation.
#include <gtest/gtest.h>

#include "app/core/UxSound.h"
#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/GameMode.h"
#include "app/lighter/RoundSpin.h"
#include "app/lighter/UxDrager.h"
#include "common/UiFixture.h"
#include "platform/engine/audio/HeadlessAudioDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Resources.h"

namespace app {
namespace {

// Builds a small lighter from a lid, a flame and a wheel with its hit area, and checks how
// GameMode ties them together. Tests write the lid's openCover and the flame's isOn directly
// instead of dragging, then read the flame, the hit area's raycastTarget and the playing sounds.
// Tests that depend on activation step the world once first, and two of them switch the
// controller's object off and on again. The skin tests add two images and fill them from the
// sprite lists or through the loadSkin callback.
class GameModeTest : public engine::test::UiFixture {
 protected:
  CoverLighter* lid;
  Flame* flame;
  engine::Image* wheelArea;
  GameMode* mode;

  GameModeTest() : UiFixture(engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}) {
    // The scope lasts to the end of the constructor body, so it closes only after the last link
    // has been assigned.
    engine::World::BuildScope scope(world);
    engine::SceneObject& lighter = world.CreateObject("lighter");
    lid = &lighter.AddComponent<CoverLighter>();
    lid->drager = &AddImage("lidArea", {500, 1200}, {300, 300}).Owner().AddComponent<UxDrager>();
    lid->coverTrans = &world.CreateObject("cover", &lighter);
    lid->hookTrans = &world.CreateObject("hook", &lighter);
    lid->coverRangeAngle = {0, -120};
    flame = &world.CreateObject("flame", &lighter).AddComponent<Flame>();
    wheelArea = &AddImage("wheelArea", {540, 900}, {200, 200});
    auto& wheelDrag = wheelArea->Owner().AddComponent<UxDrager>();
    // The wheel's drag area uses this image for its clicks, so its raycastTarget tells whether the
    // wheel can be touched.
    wheelDrag.imageForClick = wheelArea;
    auto& wheel = world.CreateObject("wheel", &lighter).AddComponent<RoundSpin>();
    wheel.drager = &wheelDrag;
    mode = &world.CreateObject("gameMode").AddComponent<GameMode>();
    mode->flame = flame;
    mode->coverLighter = lid;
    mode->roundSpin = &wheel;
  }
  // Lights the flame without the wheel or a spark message, so these tests depend on the controller
  // alone.
  void Light() { flame->isOn.SetValue(true); }
};

TEST_F(GameModeTest, TheLidAtHalfOrLessPutsTheFlameOutAndLocksTheWheel) {
  world.Step(0.016f);
  EXPECT_FALSE(wheelArea->raycastTarget) << "closed at activation";
  EXPECT_FALSE(engine::Input::Of(world).MultiTouchEnabled());

  // The limit is strict: 0.51 frees the wheel, while exactly 0.5 further down counts as closed.
  lid->openCover.SetValue(0.51f);
  EXPECT_TRUE(wheelArea->raycastTarget);
  EXPECT_FALSE(flame->isOn.Value()) << "opening the lid does not light the flame";
  // Lit by hand because opening the lid leaves the flame alone; without this the check at 0.6
  // would have nothing to keep burning.
  Light();
  lid->openCover.SetValue(0.6f);
  EXPECT_TRUE(flame->isOn.Value()) << "above half the flame stays as it was";

  lid->openCover.SetValue(0.5f);
  EXPECT_FALSE(flame->isOn.Value());
  EXPECT_FALSE(wheelArea->raycastTarget);
}

TEST_F(GameModeTest, ASecondFingerIsIgnoredOnlyWhileTheLighterIsActive) {
  world.Step(0.016f);
  engine::Input& input = engine::Input::Of(world);
  // The last argument is the finger's id: 0 is the first finger and 1 the second.
  input.PointerDown({540, 900}, 1);
  input.PointerMove({540, 1000}, 1);
  EXPECT_TRUE(input.PointerEvents().empty()) << "a second finger neither taps nor drags";
  input.PointerDown({540, 900}, 0);
  EXPECT_EQ(input.PointerEvents().size(), 1u) << "the first finger still works";
  input.PointerUp({540, 900}, 0);
  // Stepping clears the queued events, so the single event counted after deactivation belongs to
  // the second finger's press.
  world.Step(0.016f);

  mode->Owner().SetActive(false);
  input.PointerDown({540, 900}, 1);
  EXPECT_EQ(input.PointerEvents().size(), 1u) << "other screens get their multi-touch back";
  mode->Owner().SetActive(true);
  EXPECT_FALSE(input.MultiTouchEnabled());
}

TEST_F(GameModeTest, CloseLighterPutsTheFlameOutAndClosesTheLidWithItsSoundOnlyOnce) {
  world.Step(0.016f);
  lid->openCover.SetValue(1.f);
  Light();
  world.RunFor(1.f);  // the "open" clink has finished
  mode->CloseLighter();
  EXPECT_FALSE(flame->isOn.Value());
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 0.f);
  EXPECT_TRUE(UxSound::IsPlaying("close"));
  // Lets the first closing sound run out; otherwise it would still be heard and hide whether the
  // second call played another.
  world.RunFor(1.f);
  mode->CloseLighter();
  EXPECT_FALSE(UxSound::IsPlaying("close")) << "an already closed lid does not click again";
}

TEST_F(GameModeTest, ASecondActivationDoesNotDoubleTheLidSubscription) {
  world.Step(0.016f);
  // The count is compared with itself, not with a fixed number, because the lid's value may have
  // other subscribers besides the controller.
  const std::size_t before = lid->openCover.SubscriberCount();
  mode->Owner().SetActive(false);
  mode->Owner().SetActive(true);
  EXPECT_EQ(lid->openCover.SubscriberCount(), before);
}

TEST_F(GameModeTest, SkinsPutTheirSpritesOnBothImagesAndUnknownOnesAreRefused) {
  auto& up = AddImage("up", {540, 1200}, {480, 240});
  auto& down = AddImage("down", {540, 900}, {480, 480});
  mode->lighterUpImage = &up;
  mode->lighterDownImage = &down;
  // Two skins make 0 and 1 the valid indices, so 2 is the first one out of range.
  for (int i = 0; i < 2; ++i) {
    mode->listLighterUpSprite.push_back(std::make_shared<engine::Sprite>());
    mode->listLighterDownSprite.push_back(std::make_shared<engine::Sprite>());
  }
  mode->ApplySkin(1);
  EXPECT_EQ(up.sprite, mode->listLighterUpSprite[1]);
  EXPECT_EQ(down.sprite, mode->listLighterDownSprite[1]);
  engine::LogCapture log;
  mode->ApplySkin(2);
  // The expected text includes the refused index, so rewording the message in the controller means
  // changing it here too.
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Скина с номером <b>2</b> не существует"));
  // A refused skin leaves the earlier one showing.
  EXPECT_EQ(up.sprite, mode->listLighterUpSprite[1]);
}

TEST_F(GameModeTest, ASkinNotLoadedYetIsFetchedTheFirstTimeItIsShownAndKeptAfterwards) {
  auto& up = AddImage("up", {540, 1200}, {480, 240});
  auto& down = AddImage("down", {540, 900}, {480, 480});
  mode->lighterUpImage = &up;
  mode->lighterDownImage = &down;
  const auto shown = std::make_shared<engine::Sprite>();
  // A null entry stands for a skin not loaded yet: skin 0 is ready and skin 1 has to be fetched.
  mode->listLighterUpSprite = {shown, nullptr};
  mode->listLighterDownSprite = {shown, nullptr};
  std::vector<int> fetched;
  const auto lidSprite = std::make_shared<engine::Sprite>(), bodySprite = std::make_shared<engine::Sprite>();
  // The first sprite of the pair goes to the upper image and the second to the lower one.
  mode->loadSkin = [&](int index) {
    fetched.push_back(index);
    return std::pair<std::shared_ptr<const engine::Sprite>, std::shared_ptr<const engine::Sprite>>{lidSprite,
                                                                                                   bodySprite};
  };
  mode->ApplySkin(0);
  EXPECT_TRUE(fetched.empty());
  mode->ApplySkin(1);
  mode->ApplySkin(0);
  mode->ApplySkin(1);
  // Skins were shown in the order 0, 1, 0, 1, yet the loader ran once: skin 0 was present from the
  // start and skin 1 was kept after its first fetch.
  EXPECT_EQ(fetched, std::vector<int>{1});
  EXPECT_EQ(up.sprite, lidSprite);
  EXPECT_EQ(down.sprite, bodySprite);
}

// No step runs here, so the lookup has to work as soon as the fixture is built.
TEST_F(GameModeTest, InstFindsTheLoadedController) { EXPECT_EQ(GameMode::Inst(), mode); }

}  // namespace
}  // namespace app
