// The first-launch policy panel as the builder lays it out, tapped through the event system
// over a settings file that outlives each launch: the clock stands until the switch and the
// button both say yes, the acceptance is kept, and the link opens the shipped document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/UxLab.h"
#include "app/scene/PolicyUi.h"
#include "app/shell/PolicyAccept.h"
#include "common/TempDir.h"
#include "platform/device/Devices.h"
#include "platform/device/UrlQuery.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/store/SqliteStore.h"
#include "platform/engine/ui/EventSystem.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vec2;

// One run of the app: a world over the settings file in `dataDir`, with the panel placed as a
// scene places it and one frame run. The clock runs at `timeScale` before the panel opens.
struct PolicyLaunch {
  explicit PolicyLaunch(const fs::path& dataDir, float timeScale = 1,
                        std::vector<fs::path> assets = {LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR})
      : world(engine::Platform{.store = engine::OpenSettingsStore(dataDir), .assetRoots = std::move(assets)}) {
    world.Service<engine::EventSystem>();
    world.GetClock().timeScale = timeScale;
    accept = &ui::BuildPolicyPanel(world);
    world.Step(0.016f);
  }

  SceneObject* Panel() const { return accept.Get() ? accept->Panel() : nullptr; }
  SceneObject& Named(std::string_view name) const {
    SceneObject* found = Panel() ? UxLab::FindChildObj(Panel()->GetTransform(), name) : nullptr;
    if (!found) throw std::runtime_error("no " + std::string(name) + " in the panel");
    return *found;
  }
  bool Shown(std::string_view name) const { return Named(name).ActiveInHierarchy(); }
  void Tap(std::string_view name) {
    const engine::Vec3 p = Named(name).GetTransform().Position();
    TapAt({p.x, p.y});
  }
  void TapAt(Vec2 p) {
    engine::Input::Of(world).PointerDown(p, 0);
    world.Step(0.016f);
    engine::Input::Of(world).PointerUp(p, 0);
    world.Step(0.016f);
  }
  bool Accepted() { return world.Store().HasKey(PolicyAccept::kStoreKey); }
  float TimeScale() { return world.GetClock().timeScale; }

  engine::World world;
  engine::Ref<PolicyAccept> accept;
};

class PolicyAcceptTest : public ::testing::Test {
 protected:
  engine::TempDir data{"policy-accept"};
};

TEST_F(PolicyAcceptTest, FirstLaunchHoldsTheClockUntilTheSwitchIsOnAndTheButtonPressed) {
  PolicyLaunch app(data.Path());
  ASSERT_TRUE(app.Panel());
  EXPECT_EQ(app.TimeScale(), 0.f);
  EXPECT_FALSE(app.accept->toggleAccept->IsOn());
  EXPECT_FALSE(app.Shown("yes"));
  EXPECT_TRUE(app.Shown("hint"));

  // A tap where the button stands once the switch is on, and one on the dimmed screen beside
  // the card: neither answers, and game time stands.
  const double gameTime = app.world.GetClock().time;
  const engine::Vec3 yesAt = app.Named("yes").GetTransform().Position();
  app.TapAt({yesAt.x, yesAt.y});
  app.TapAt({20, 20});
  app.world.RunFor(1.f);
  EXPECT_EQ(app.world.GetClock().time, gameTime);
  EXPECT_FALSE(app.Accepted());
  EXPECT_TRUE(app.Panel());

  // The switch, and its caption as well, flip it; the button follows it both ways.
  app.Tap("switch");
  EXPECT_TRUE(app.accept->toggleAccept->IsOn());
  EXPECT_TRUE(app.Shown("yes"));
  EXPECT_FALSE(app.Shown("hint"));
  app.Tap("caption");
  EXPECT_FALSE(app.Shown("yes"));
  EXPECT_TRUE(app.Shown("hint"));
  app.Tap("switch");
  EXPECT_FALSE(app.Accepted()) << "the switch alone accepts nothing";
  EXPECT_EQ(app.TimeScale(), 0.f);

  app.Tap("yes");
  EXPECT_EQ(app.world.Store().GetInt(PolicyAccept::kStoreKey), 1);
  EXPECT_EQ(app.TimeScale(), 1.f);
  EXPECT_FALSE(app.accept.Get());
  EXPECT_EQ(app.world.FindFirst<engine::ToggleWidget>(false), nullptr) << "the panel is gone";
  app.world.RunFor(0.5f);
  EXPECT_GT(app.world.GetClock().time, gameTime);
}

TEST_F(PolicyAcceptTest, ConfirmingPutsBackTheTimeScaleTheAppHadBefore) {
  for (float before : {1.f, 0.25f, 2.f}) {
    engine::TempDir fresh("policy-scale");
    PolicyLaunch app(fresh.Path(), before);
    EXPECT_EQ(app.TimeScale(), 0.f) << before;
    EXPECT_EQ(app.accept->timeScaleTemp, before);
    app.Tap("switch");
    app.Tap("yes");
    EXPECT_EQ(app.TimeScale(), before);
  }
}

TEST_F(PolicyAcceptTest, OnlyAConfirmationIsKeptAcrossLaunches) {
  {
    // Quit with the switch on but the button never pressed.
    PolicyLaunch app(data.Path());
    app.Tap("switch");
    ASSERT_TRUE(app.Shown("yes"));
  }
  {
    PolicyLaunch app(data.Path());
    ASSERT_TRUE(app.Panel()) << "asked again";
    EXPECT_FALSE(app.Accepted());
    EXPECT_FALSE(app.accept->toggleAccept->IsOn());
    EXPECT_FALSE(app.Shown("yes"));
    EXPECT_EQ(app.TimeScale(), 0.f);
    app.Tap("switch");
    app.Tap("yes");
  }
  PolicyLaunch app(data.Path(), 0.5f);
  EXPECT_FALSE(app.accept.Get());
  EXPECT_EQ(app.world.FindFirst<engine::ToggleWidget>(false), nullptr);
  EXPECT_EQ(app.TimeScale(), 0.5f) << "left untouched";
  EXPECT_EQ(app.world.Store().GetInt(PolicyAccept::kStoreKey), 1);
}

TEST_F(PolicyAcceptTest, TheLinkOpensTheShippedDocumentAsAnEncodedFileUrlAndLogsIt) {
  // Assets in a folder whose name needs encoding.
  const fs::path assets = data.Path() / "my assets" / "ресурсы";
  for (const char* file : {"config/accounts.json", "policy/privacy.html"}) {
    fs::create_directories((assets / file).parent_path());
    fs::copy_file(fs::path(LIGHTER_ASSETS_DIR) / file, assets / file);
  }
  PolicyLaunch app(data.Path() / "data", 1, {assets, LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR});
  auto* opener = dynamic_cast<device::RecordingUrlOpener*>(device::Devices::Of(app.world).urls.get());
  ASSERT_TRUE(opener);
  engine::LogCapture log;

  app.Tap("policyLink");

  const std::string expected =
      "file://" + device::PercentEncode(fs::absolute(assets / "policy/privacy.html").generic_string(), "/");
  ASSERT_EQ(opener->opened, std::vector<std::string>{expected});
  EXPECT_NE(expected.find("/my%20assets/%D1%80%D0%B5"), std::string::npos) << expected;
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "url: opened " + expected));
  // Reading the policy answers nothing else.
  EXPECT_FALSE(app.accept->toggleAccept->IsOn());
  EXPECT_FALSE(app.Accepted());
  EXPECT_EQ(app.TimeScale(), 0.f);
}

// A panel that cannot be answered would freeze the app for good: it is logged and dropped, the
// clock runs on and nothing is stored, so the next launch asks again.
TEST_F(PolicyAcceptTest, APanelWithoutItsControlsIsLoggedAndTheAppGoesOn) {
  struct Case {
    const char* name;
    bool toggle;
    bool button;
    bool registered;
  };
  for (const Case c : {Case{"no template", false, false, false}, Case{"no button", true, false, true},
                       Case{"no toggle", false, true, true}}) {
    engine::World world;
    engine::LogCapture log;
    if (c.registered)
      world.RegisterTemplate("panel", [c](engine::World& w, SceneObject* parent) -> SceneObject& {
        SceneObject& o = w.CreateObject("panel", parent);
        if (c.toggle) w.CreateObject("toggle", &o).AddComponent<engine::ToggleWidget>();
        if (c.button) w.CreateObject("button", &o).AddComponent<engine::ButtonWidget>();
        return o;
      });
    engine::SceneObject& holder = world.CreateObject("policy");
    engine::Ref<PolicyAccept> accept = &holder.AddComponent<PolicyAccept>();
    accept->policyTemplate = world.TemplatePrototype("panel");
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(world.GetClock().timeScale, 1.f) << c.name;
    EXPECT_FALSE(accept.Get()) << c.name;
    EXPECT_TRUE(holder.Children().empty()) << c.name;
    EXPECT_FALSE(world.Store().HasKey(PolicyAccept::kStoreKey)) << c.name;
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u) << c.name;
  }
}

}  // namespace
}  // namespace app
