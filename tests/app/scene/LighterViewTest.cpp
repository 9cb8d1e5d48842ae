// The lighter view built headless from the real sprite files: its handles, what it draws and
// in which order, where the lid and hook swing, the flame rig, the glows, skins and the demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/scene/FlameGlow.h"
#include "app/scene/LighterDemo.h"
#include "app/scene/LighterView.h"
#include "app/scene/Scenes.h"
#include "app/scene/UiBuild.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SceneRenderer.h"

namespace app {
namespace {

using engine::Vec2;
using engine::Vec3;

// Answers a solid texture of the asked size for any file that is an SVG document, and
// remembers the size each file was asked at.
class SvgCheckingDecoder : public engine::ImageDecoder {
 public:
  std::map<std::string, engine::Vec2Int> asked;
  std::mutex mutex;

  std::shared_ptr<engine::Texture> Decode(const std::filesystem::path& file, engine::Vec2Int size) override {
    std::ifstream in(file);
    std::string head(256, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (head.find("<svg") == std::string::npos || size.x <= 0 || size.y <= 0) return nullptr;
    std::lock_guard lock(mutex);  // Preload decodes on several threads
    asked[file.stem().string()] = size;
    return engine::Texture::Solid(size.x, size.y, {1, 1, 1, 1}, file.string());
  }
};

// Whether an object's local turn is `degrees` about z, however the angle is written.
bool TurnedBy(const engine::Ref<engine::SceneObject>& o, float degrees) {
  return std::abs(glm::dot(o->GetTransform().LocalRotation(), engine::EulerDegrees({0, 0, degrees}))) > 0.99999f;
}

bool IsPlaceholder(const std::shared_ptr<const engine::Sprite>& s) {
  return !s || !s->texture || s->texture->name == "missing";
}

// The real asset folder, read through `decoder`.
engine::Platform Assets(std::shared_ptr<engine::ImageDecoder> decoder) {
  return engine::Platform{.assetRoots = {LIGHTER_ASSETS_DIR}, .imageDecoder = std::move(decoder)};
}

struct LighterViewTest : ::testing::Test {
  std::shared_ptr<SvgCheckingDecoder> decoder = std::make_shared<SvgCheckingDecoder>();
  engine::World world{Assets(decoder)};
  LighterView view;

  LighterViewTest() {
    {
      engine::World::BuildScope scope(world);
      view = BuildLighterView(ui::CanvasRoot(world, "screen"));
    }
    world.Step(1.f / 60);
  }

  void Light() { view.flame->GetTransform().SetLocalScale({1, 1, 1}); }
  // The lean target and the spring-led point the rigs aim at, both at `at`: the sway at rest.
  void Aim(Vec3 at) {
    view.ikMainTrans->GetTransform().SetLocalPosition(at);
    view.flameOuter->mainTarget->GetTransform().SetLocalPosition(at);
  }
  void Open(float openCover) {
    view.coverTrans->GetTransform().SetLocalEulerAngles({0, 0, view.coverRangeAngle.y * openCover});
    view.hookTrans->GetTransform().SetLocalEulerAngles({0, 0, -(1 - openCover) * view.coverRangeAngle.y});
  }
  // Canvas corners (y down) of an object's rect.
  static std::vector<Vec2> CanvasCorners(engine::SceneObject& o) {
    std::vector<Vec2> out;
    for (Vec3 c : o.GetComponent<engine::RectTransform>()->WorldCorners()) out.push_back({c.x, 1920 - c.y});
    return out;
  }
  // The object names the draw list shows, in order, each run of one object once.
  std::vector<std::string> DrawnObjects() {
    engine::DrawList list;
    engine::BuildDrawList(world, list);
    std::vector<std::string> names;
    for (const auto& item : list.items)
      if (item.source && (names.empty() || names.back() != item.source->Name())) names.push_back(item.source->Name());
    return names;
  }
};

TEST_F(LighterViewTest, EveryHandleIsSetAndEverySpriteLoadedAtItsDrawnSize) {
  const engine::Ref<engine::SceneObject> objects[] = {
      view.root,       view.coverTrans,  view.hookTrans,  view.roundTrans, view.flame,    view.flameTrans,
      view.bonesTrans, view.ikMainTrans, view.ikDopTrans, view.coverDrag,  view.roundDrag};
  for (const auto& o : objects) EXPECT_TRUE(o);
  ASSERT_TRUE(view.flameOuter && view.flameCore && view.sparkParticke && view.sparkFlashParticke);
  ASSERT_TRUE(view.lighterUpImage && view.lighterDownImage && view.coverDragImage && view.roundDragImage);
  for (const auto& g : view.glows) EXPECT_TRUE(g);

  // Every picture but the hit areas comes from its file, rasterised at the size it is drawn;
  // the soft background at half that, stretched.
  for (engine::Image* image : view.root->GetComponentsInChildren<engine::Image>()) {
    if (image == view.coverDragImage.Get() || image == view.roundDragImage.Get()) continue;
    SCOPED_TRACE(image->Owner().Name());
    ASSERT_FALSE(IsPlaceholder(image->sprite));
    const Vec2 size = image->Owner().GetComponent<engine::RectTransform>()->LocalRect().Max() -
                      image->Owner().GetComponent<engine::RectTransform>()->LocalRect().Min();
    EXPECT_EQ(image->sprite->Size(), image->Owner().Name() == "background" ? size * 0.5f : size);
  }
  EXPECT_FALSE(IsPlaceholder(view.flameOuter->sprite));
  EXPECT_FALSE(IsPlaceholder(view.flameCore->sprite));
  EXPECT_FALSE(IsPlaceholder(view.sparkParticke->sprite));
  EXPECT_FALSE(IsPlaceholder(view.sparkFlashParticke->sprite));
  EXPECT_EQ(decoder->asked["flame_outer"], (engine::Vec2Int{220, 420}));
  EXPECT_EQ(decoder->asked["flame_core"], (engine::Vec2Int{120, 270}));
}

TEST_F(LighterViewTest, StruckSparksFlyUpTowardsTheWickAndAFewBounceOffTheChimneysRim) {
  engine::ParticleEmitter& sparks = *view.sparkParticke;
  sparks.Emit(300);
  const std::size_t thrown = sparks.AliveCount();
  ASSERT_GT(thrown, 0u);
  Vec2 flight{0, 0};
  for (const auto& p : sparks.Particles()) flight += p.velocity;
  EXPECT_LT(flight.x, 0.f) << "towards the wick, left of the wheel";
  EXPECT_GT(flight.y, 0.f) << "and up";
  int bounced = 0;
  while (sparks.AliveCount() > 0) {
    for (const auto& p : sparks.Particles())
      if (p.bounces > 0 && p.age + 1.f / 60 >= p.life) ++bounced;  // counted in its last frame
    world.Step(1.f / 60);
  }
  EXPECT_GT(bounced, 0) << "a few fall back on the rim and bounce";
  EXPECT_LT(bounced, static_cast<int>(thrown) / 3) << "only a few";
}

TEST_F(LighterViewTest, LitItDrawsBackToFrontAsTheArtStacksIt) {
  Light();
  view.sparkParticke->Emit(3);
  view.sparkFlashParticke->Emit(1);
  world.Step(1.f / 60);  // the glows take the flame's light in the late update
  EXPECT_EQ(DrawnObjects(),
            (std::vector<std::string>{"background", "glow_back", "shadow", "hook", "chimney_back", "wick", "flame_body",
                                      "glow_chimney", "chimney", "wheel", "wheel_shade", "cam_spring", "body",
                                      "glow_metal", "lid", "hinge", "spark_flash", "sparks"}));
  engine::DrawList list;
  engine::BuildDrawList(world, list);
  std::vector<std::shared_ptr<engine::Texture>> flameLayers;
  for (const auto& item : list.items)
    if (item.source == view.flameTrans.Get()) {
      // The blue foot is laid over the glow; the fire adds light.
      const bool foot = item.texture == view.flameRoot->sprite->texture;
      EXPECT_EQ(item.blend, foot ? engine::BlendMode::Alpha : engine::BlendMode::Additive);
      flameLayers.push_back(item.texture);
    }
  EXPECT_EQ(flameLayers, (std::vector{view.flameRoot->sprite->texture, view.flameOuter->sprite->texture,
                                      view.flameLick->sprite->texture, view.flameCore->sprite->texture}));
}

TEST_F(LighterViewTest, UnlitAndClosedTheFlameAndGlowsAreOutAndTheLidCoversTheWorks) {
  EXPECT_EQ(view.flame->GetTransform().LocalScale(), Vec3(1, 0, 0));
  for (const auto& g : view.glows) EXPECT_EQ(g->color.a, 0);
  const auto drawn = DrawnObjects();
  for (const char* dark : {"glow_back", "glow_chimney", "glow_metal"})
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), dark), 0) << dark;

  // Closed, the lid spans the chimney's top and the wheel; the hook lies inside the body.
  const auto lid = CanvasCorners(*view.coverTrans);
  float top = 1920, left = 1080, right = 0;
  for (Vec2 c : lid) top = std::min(top, c.y), left = std::min(left, c.x), right = std::max(right, c.x);
  EXPECT_LE(top, 780);
  EXPECT_LE(left, 170);
  EXPECT_GE(right, 600);
  Vec2 hookCentre{0, 0};
  for (Vec2 c : CanvasCorners(*view.hookTrans)) hookCentre += c * 0.25f;
  EXPECT_GT(hookCentre.x, 150);
  EXPECT_LT(hookCentre.x, 630);
  EXPECT_GT(hookCentre.y, 1000);
}

TEST_F(LighterViewTest, TheLidSwingsClockwiseOverTheHingeAndStaysOnTheCanvas) {
  for (float open : {0.25f, 0.5f, 0.75f, 1.f}) {
    SCOPED_TRACE(open);
    Open(open);
    for (Vec2 c : CanvasCorners(*view.coverTrans)) {
      EXPECT_GE(c.x, 0);
      EXPECT_LE(c.x, 1080);
      EXPECT_GE(c.y, 0);
      EXPECT_LE(c.y, 1920);
    }
  }
  // Fully open the lid lies right of the hinge and the hook stands above its pin.
  Open(1);
  for (Vec2 c : CanvasCorners(*view.coverTrans)) EXPECT_GE(c.x, 629);
  for (Vec2 c : CanvasCorners(*view.hookTrans)) EXPECT_LE(c.y, 1011);
  EXPECT_TRUE(TurnedBy(view.hookTrans, 0));
}

TEST_F(LighterViewTest, TheFlameRigStandsFromTheWickLeansAndShortens) {
  Light();
  const Vec3 wick = view.flame->GetTransform().Position();
  EXPECT_NEAR(wick.x, 320, 1e-3);
  EXPECT_NEAR(1920 - wick.y, 808, 1e-3);

  // Upright at length 100: the outer layer reaches 400 straight up, the core 260.
  auto outer = view.flameOuter->Pose();
  EXPECT_NEAR(outer.tip.x, 0, 1e-3);
  EXPECT_NEAR(outer.tip.y, 400, 1e-3);
  EXPECT_NEAR(view.flameCore->Pose().tip.y, 260, 1e-3);

  // A positive lean tips it to the right; a length of 30 shortens both layers alike, and
  // the lean draws them longer again, so they reach out past the chimney.
  Aim({400, 230, 0});
  view.bonesTrans->GetTransform().SetLocalScale({30, 1, 1});
  outer = view.flameOuter->Pose();
  EXPECT_GT(outer.tip.x, 0);
  EXPECT_GT(glm::length(outer.tip - outer.root), 1.8f * 120);
  EXPECT_LE(glm::length(outer.tip - outer.root), 320 + 1e-3);
  EXPECT_GT(glm::length(view.flameCore->Pose().tip), 1.5f * 78);
  // Whatever way the phone is turned (a reading of 1 g at angle a from upright: length
  // 30 |sin a| + 100 cos a, lean -400 sin a), the tip stays on the canvas.
  for (int degrees = -90; degrees <= 90; degrees += 15) {
    const float a = glm::radians(static_cast<float>(degrees));
    Aim({-400 * std::sin(a), 230, 0});
    view.bonesTrans->GetTransform().SetLocalScale({30 * std::abs(std::sin(a)) + 100 * std::cos(a), 1, 1});
    const Vec2 tip = Vec2(wick) + view.flameOuter->Pose().tip;
    EXPECT_GE(tip.x, 0) << degrees;
    EXPECT_LE(tip.x, 1080) << degrees;
    EXPECT_LE(tip.y, 1920) << degrees;
  }
}

TEST_F(LighterViewTest, TheGlowsFollowTheFlamesScaleAndLength) {
  auto* glow = view.root->GetComponent<FlameGlow>();
  ASSERT_NE(glow, nullptr);
  Light();
  world.Step(1.f / 60);
  // Full light on the back and the metal; the chimney's, give or take the flicker.
  for (std::size_t i : {0u, 2u}) EXPECT_NEAR(view.glows[i]->color.a, kGlowAlpha[i], 0.02f);
  EXPECT_NEAR(view.glows[1]->color.a, kGlowAlpha[1], 0.2f);

  view.flame->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  world.Step(1.f / 60);
  EXPECT_NEAR(view.glows[0]->color.a, 0.5f * kGlowAlpha[0], 0.1f * kGlowAlpha[0]);

  // A short flame gives less light, but some.
  Light();
  view.bonesTrans->GetTransform().SetLocalScale({10, 1, 1});
  world.Step(1.f / 60);
  EXPECT_LT(view.glows[0]->color.a, 0.55f * kGlowAlpha[0]);
  EXPECT_GT(view.glows[0]->color.a, 0.2f * kGlowAlpha[0]);

  view.flame->GetTransform().SetLocalScale({1, 0, 0});
  world.Step(1.f / 60);
  for (const auto& g : view.glows) EXPECT_EQ(g->color.a, 0);
}

TEST_F(LighterViewTest, TheFlashFlashesOnlyWhileTheSparksFly) {
  view.sparkFlashParticke->SetRate(50);
  world.RunFor(0.2f);
  EXPECT_EQ(view.sparkFlashParticke->AliveCount(), 0u);

  view.sparkParticke->SetRate(100);
  view.sparkParticke->Play();
  world.RunFor(0.1f);
  EXPECT_GT(view.sparkParticke->AliveCount(), 0u);
  EXPECT_GT(view.sparkFlashParticke->AliveCount(), 0u);

  // A strike's Play runs out by itself, and the flash with it, though its rate stays.
  world.RunFor(0.5f);
  EXPECT_FALSE(view.sparkParticke->IsEmitting());
  EXPECT_FALSE(view.sparkFlashParticke->IsEmitting());
  EXPECT_EQ(view.sparkFlashParticke->AliveCount(), 0u);
}

TEST_F(LighterViewTest, TheDragAreasTakeThePointerOverTheLidAndTheWheel) {
  auto& events = world.Service<engine::EventSystem>();
  EXPECT_EQ(events.Raycast({300, 1920 - 870}).object, view.coverDrag.Get());
  EXPECT_EQ(events.Raycast({540, 1920 - 880}).object, view.roundDrag.Get());
  const Vec2 wheelArea = view.roundDrag->GetComponent<engine::RectTransform>()->sizeDelta;
  EXPECT_GE(std::min(wheelArea.x, wheelArea.y), 140);
  // Nothing else on the lighter catches the pointer.
  EXPECT_EQ(events.Raycast({900, 1920 - 300}).object, nullptr);
}

TEST_F(LighterViewTest, TheLidsDragAreaCoversTheDrawnLidAtEveryOpenness) {
  auto& events = world.Service<engine::EventSystem>();
  const auto* lidRect = view.lighterUpImage->Owner().GetComponent<engine::RectTransform>();
  ASSERT_TRUE(lidRect);
  for (float angle : {0.f, view.coverRangeAngle.y * 0.5f, view.coverRangeAngle.y}) {
    view.coverTrans->GetTransform().SetLocalEulerAngles({0, 0, angle});
    // As the controller has it: the wheel takes touches only with the lid more than half open.
    view.roundDragImage->raycastTarget = angle == view.coverRangeAngle.y;
    const auto corners = lidRect->WorldCorners();
    // Points inside the drawn lid, near each of its corners and at its middle.
    const engine::Vec3 mid = (corners[0] + corners[2]) * 0.5f;
    for (const engine::Vec3& c : corners) {
      const engine::Vec3 p = c + (mid - c) * 0.1f;
      EXPECT_EQ(events.Raycast({p.x, p.y}).object, view.coverDrag.Get()) << "at " << angle << " degrees";
    }
  }
}

TEST_F(LighterViewTest, SkinsPutTheirPicturesOnLidAndBodyAndABadIndexChangesNothing) {
  ASSERT_EQ(LighterSkins().size(), 8u);
  EXPECT_STREQ(LighterSkins()[2].name, "brass");
  EXPECT_STREQ(LighterSkins()[7].name, "turquoise");
  ASSERT_TRUE(ApplyLighterSkin(view, 2));
  EXPECT_EQ(view.lighterDownImage->sprite->name, "sprites/lighter/body_brass");
  EXPECT_EQ(view.lighterUpImage->sprite->name, "sprites/lighter/lid_brass");
  for (int bad : {-1, 8}) {
    EXPECT_FALSE(ApplyLighterSkin(view, bad));
    EXPECT_EQ(view.lighterUpImage->sprite->name, "sprites/lighter/lid_brass");
  }

  const LighterSkinSprites sprites = LoadLighterSkinSprites(engine::Resources::Of(world));
  ASSERT_EQ(sprites.down.size(), 8u);
  ASSERT_EQ(sprites.up.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(LighterSkins()[i].name);
    EXPECT_FALSE(IsPlaceholder(sprites.down[i]));
    EXPECT_FALSE(IsPlaceholder(sprites.up[i]));
    EXPECT_EQ(sprites.down[i]->Size(), Vec2(480, 480));
    EXPECT_EQ(sprites.up[i]->Size(), Vec2(480, 240));
  }
}

TEST(LighterDemoScene, OpensLightsLeansAndClosesAgainOverItsCycle) {
  engine::World world(Assets(std::make_shared<SvgCheckingDecoder>()));
  SceneOptions options;
  options.name = "lighter-demo";
  ASSERT_TRUE(BuildScene(world, options));
  auto* demo = world.FindFirst<LighterDemo>();
  ASSERT_NE(demo, nullptr);
  const LighterView& view = demo->view;

  world.RunFor(0.5f);
  EXPECT_TRUE(TurnedBy(view.coverTrans, 0));
  world.RunFor(3.0f);  // open and lit, upright
  EXPECT_TRUE(TurnedBy(view.coverTrans, view.coverRangeAngle.y));
  EXPECT_NEAR(view.flame->GetTransform().LocalScale().x, 1, 1e-3);
  EXPECT_NEAR(view.bonesTrans->GetTransform().LocalScale().x, 100, 1e-2);
  world.RunFor(2.0f);  // leaning with the phone's tilt
  EXPECT_LT(view.ikMainTrans->GetTransform().LocalPosition().x, -200);
  world.RunFor(6.0f);  // out and closed again
  EXPECT_EQ(view.flame->GetTransform().LocalScale().y, 0);
  EXPECT_TRUE(TurnedBy(view.coverTrans, 0));
}

}  // namespace
}  // namespace app
