// The first-run hint on the lighter screen, over launches sharing one settings store: it shows
// until the lid has been opened once, a tap or the lid's first move fades it, and the launch
// after the lid opened shows none.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/lighter/CoverLighter.h"
#include "app/scene/LidHint.h"
#include "app/scene/LighterScreen.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/store/SettingsStore.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

constexpr float kHintFrame = 1.f / 60;

class LidHintTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
  std::unique_ptr<engine::World> world;
  LidHint* hint = nullptr;
  CoverLighter* lid = nullptr;

  // A launch of the lighter screen on the same store.
  void Launch(const char* language = "en") {
    hint = nullptr;
    world.reset();
    world = std::make_unique<engine::World>(engine::Platform{.store = store, .assetRoots = {LIGHTER_GENERATED_DIR}});
    device::SystemLanguage::Of(*world).Set(language);
    world->Service<engine::EventSystem>();
    BuildLighterScreen(*world, {});
    world->Step(kHintFrame);
    hint = world->FindFirst<LidHint>(false);
    lid = world->FindFirst<CoverLighter>(false);
    ASSERT_TRUE(hint && lid && hint->group.Get() && hint->touch.Get() && hint->label.Get());
  }
  float Alpha() const { return hint->group.Get()->alpha; }
  void Run(float seconds) { world->RunFor(seconds, kHintFrame); }
  // Canvas points as on a screenshot: y down from the top.
  void Tap(float x, float yDown) {
    auto& in = engine::Input::Of(*world);
    in.PointerDown({x, 1920 - yDown});
    world->Step(kHintFrame);
    in.PointerUp({x, 1920 - yDown});
    world->Step(kHintFrame);
  }
  // Slowly up the closed lid, as the hint shows, far enough to open it.
  void DragTheLidOpen() {
    auto& in = engine::Input::Of(*world);
    const engine::Vec2 from{360, 1920 - 960};
    in.PointerDown(from);
    world->Step(kHintFrame);
    for (int i = 1; i <= 25; ++i) {
      in.PointerMove(from + engine::Vec2(0, 12.f * static_cast<float>(i)));
      world->Step(kHintFrame);
    }
    in.PointerUp(from + engine::Vec2(0, 300));
    Run(0.5f);
  }
};

TEST_F(LidHintTest, ShowsOnAFirstRunAndATapFadesItForThisVisitOnly) {
  Launch();
  EXPECT_TRUE(hint->Showing());
  EXPECT_FLOAT_EQ(Alpha(), 0) << "a moment passes before it shows";
  Run(1.5f);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_EQ(hint->label.Get()->text, "Swipe the lid to open");
  float brightest = 0;
  for (int i = 0; i < 150; ++i) {
    world->Step(kHintFrame);
    brightest = std::max(brightest, hint->touch.Get()->color.a);
  }
  EXPECT_GT(brightest, 0.9f) << "the fingertip's ghost swipes";
  EXPECT_TRUE(hint->NeedsFrames());

  Tap(900, 1500);  // the table, beside the lighter
  Run(0.3f);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(hint->NeedsFrames());
  EXPECT_FLOAT_EQ(lid->openCover.Value(), 0);

  Launch("ru");
  Run(1.5f);
  EXPECT_FLOAT_EQ(Alpha(), 1) << "the lid has not been opened yet";
  EXPECT_EQ(hint->label.Get()->text, "Проведите по крышке, чтобы открыть");
}

TEST_F(LidHintTest, FadesAsTheLidStartsMovingAndStaysHiddenOnceTheLidHasOpened) {
  Launch();
  Run(1.5f);
  ASSERT_FLOAT_EQ(Alpha(), 1);
  auto& in = engine::Input::Of(*world);
  in.PointerDown({360, 1920 - 960});
  world->Step(kHintFrame);
  for (int i = 1; i <= 4; ++i) {
    in.PointerMove({360, 1920 - 960 + 12.f * static_cast<float>(i)});
    world->Step(kHintFrame);
  }
  EXPECT_GT(lid->openCover.Value(), 0);
  EXPECT_LT(Alpha(), 1) << "fading as the lid moves";
  in.PointerUp({360, 1920 - 960 + 48});
  Run(0.5f);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_EQ(store->GetInt(LidHint::kStoreKey, 0), 0) << "the lid fell back shut: not opened yet";

  Launch();
  Run(1.5f);
  ASSERT_FLOAT_EQ(Alpha(), 1);
  DragTheLidOpen();
  ASSERT_FLOAT_EQ(lid->openCover.Value(), 1);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_EQ(store->GetInt(LidHint::kStoreKey, 0), 1);

  Launch();
  EXPECT_FALSE(hint->Showing());
  EXPECT_FALSE(hint->NeedsFrames());
  Run(2.f);
  EXPECT_FLOAT_EQ(Alpha(), 0) << "later launches show no hint";
}

}  // namespace
}  // namespace app
