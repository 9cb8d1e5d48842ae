// Builds the lighter from its sprites, placed as the art lays them out (canvas units, y down
// from the top left, lighter closed) and stacked back to front.
#include "app/scene/LighterView.h"

#include <cmath>

#include "app/scene/FlameFlicker.h"
#include "app/scene/FlameGlow.h"
#include "app/scene/FlameSway.h"
#include "app/scene/LidInside.h"
#include "app/scene/SmokeWisp.h"
#include "app/scene/SparkFlash.h"
#include "app/scene/UiBuild.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/RectTransform.h"

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

using SpritePtr = std::shared_ptr<engine::Sprite>;

constexpr float kCanvasHeight = 1920;
// A soft vignette: rasterised at half size and stretched, it looks the same and costs a quarter.
constexpr const char* kBackground = "sprites/scene/background";
constexpr Vec2 kBackgroundSize{540, 960};
constexpr Vec2 kWickTip{320, 808};
constexpr Vec2 kBodySize{480, 480};
constexpr Vec2 kLidSize{480, 240};

// Outer flame: 400 units above the root at length 100, 20 below it; the core 260 and 10.
constexpr float kOuterHeight = 400, kOuterFoot = 20, kOuterWidth = 220;
constexpr float kCoreHeight = 260, kCoreFoot = 10, kCoreWidth = 120;
// The blue cup at the foot: 160 above the root, 20 below.
constexpr float kRootHeight = 160, kRootFoot = 20, kRootWidth = 140;
// A loose tongue as tall as the outer flame, flung about over its tip.
constexpr float kLickWidth = 90;
constexpr float kUprightLength = 100;
// The view's art and the sizes it is rasterised at, listed once so that it can all be decoded
// side by side before the view is built.
struct Art {
  const char* path;
  Vec2 size;
};
constexpr const char* kGlow = "sprites/fx/glow";
constexpr float kGlowBack = 980, kGlowChimney = 280, kGlowMetal = 700;
constexpr Vec2 kWarmGlowSize{520, 420};
constexpr Art kShadow{"sprites/scene/shadow", {600, 90}};
constexpr Art kHook{"sprites/lighter/hook", {60, 110}};
constexpr Art kChimneyBack{"sprites/lighter/chimney_back", {300, 210}};
constexpr Art kWick{"sprites/lighter/wick", {44, 96}};
constexpr Art kFlameOuter{"sprites/fx/flame_outer", {kOuterWidth, kOuterHeight + kOuterFoot}};
constexpr Art kFlameCore{"sprites/fx/flame_core", {kCoreWidth, kCoreHeight + kCoreFoot}};
constexpr Art kFlameLick{"sprites/fx/flame_lick", {kLickWidth, kOuterHeight + kOuterFoot}};
constexpr Art kFlameRoot{"sprites/fx/flame_root", {kRootWidth, kRootHeight + kRootFoot}};
constexpr Art kSmoke{"sprites/fx/smoke", {128, 128}};
constexpr Art kChimney{"sprites/lighter/chimney", {420, 220}};
constexpr Art kWheel{"sprites/lighter/wheel", {120, 120}};
// The wheel's light, over it and never turned, so its highlight stays while the knurl rolls.
constexpr Art kWheelShade{"sprites/lighter/wheel_shade", {120, 120}};
constexpr Art kHinge{"sprites/lighter/hinge", {44, 100}};
constexpr Art kFlash{"sprites/fx/flash", {192, 192}};
constexpr Art kStreak{"sprites/fx/streak", {64, 16}};
constexpr Art kLidInside{"sprites/lighter/lid_inside", kLidSize};
constexpr Art kCamSpring{"sprites/lighter/cam_spring", {28, 60}};
// The chimney's top rim, where sparks falling back bounce (canvas units, y down).
constexpr float kChimneyRimY = 790, kChimneyLeft = 170, kChimneyRight = 470;

// Where the main target stands above the root: a lean of 400 (the phone on its side) tips the
// flame by 60 degrees, a lean of 200 by 41.
constexpr float kMainTargetHeight = 230;
// The core aims at a point this far above the main target, so it leans less and stays inside
// the outer layer's bend rather than poking out of its side.
constexpr float kCoreTargetRise = 120;
// A flame lying over is drawn longer (lying flat, 2.4 times), but stretched no further than
// 80 % of upright, which keeps its tip on the canvas: the short flame of a phone on its side
// still reaches out from behind the chimney.
constexpr float kLeanStretch = 1.4f, kMaxLengthShare = 0.8f;

engine::Vec2Int Pixels(Vec2 size) {
  return {static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
}

std::shared_ptr<engine::Sprite> LoadAt(engine::World& world, const std::string& path, Vec2 size) {
  return engine::Resources::Of(world).LoadSprite(path, Pixels(size));
}

// A child placed by its top-left corner on the canvas (y down) with its pivot given in its own
// units from that corner; anchored at the parent's bottom left, so the parent's own pivot
// does not matter.
SceneObject& Place(SceneObject& parent, std::string name, Vec2 topLeft, Vec2 size, Vec2 pivot) {
  SceneObject& o = parent.GetWorld().CreateObject(std::move(name), &parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.sizeDelta = size;
  rt.pivot = {pivot.x / size.x, 1 - pivot.y / size.y};
  rt.SetAnchoredPosition({topLeft.x + pivot.x, kCanvasHeight - (topLeft.y + pivot.y)});
  return o;
}

// A picture of `path` drawn at `size` on `o`; it takes no pointer hits.
engine::Image& Picture(SceneObject& o, const std::string& path, Vec2 size) {
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = LoadAt(o.GetWorld(), path, size);
  image.raycastTarget = false;
  return image;
}

// A sprite drawn at its size, placed like Place.
engine::Image& Sprite(SceneObject& parent, std::string name, const std::string& path, Vec2 topLeft, Vec2 size,
                      Vec2 pivot) {
  return Picture(Place(parent, std::move(name), topLeft, size, pivot), path, size);
}
engine::Image& Sprite(SceneObject& parent, std::string name, const std::string& path, Vec2 topLeft, Vec2 size) {
  return Sprite(parent, std::move(name), path, topLeft, size, size * 0.5f);
}

// An additive glow of `diameter` centred on a canvas point; dark until the flame lights.
engine::Image& Glow(SceneObject& parent, std::string name, Vec2 centre, float diameter) {
  const Vec2 size{diameter, diameter};
  engine::Image& image = Sprite(parent, std::move(name), kGlow, centre - size * 0.5f, size);
  image.blend = engine::BlendMode::Additive;
  image.color.a = 0;
  return image;
}

// A zero-sized object at a canvas point (y down): the home of emitters and the flame.
SceneObject& Point(SceneObject& parent, std::string name, Vec2 at) {
  SceneObject& o = parent.GetWorld().CreateObject(std::move(name), &parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.sizeDelta = {0, 0};
  rt.SetAnchoredPosition({at.x, kCanvasHeight - at.y});
  return o;
}

// An invisible hit area centred on a canvas point.
engine::Image& HitArea(SceneObject& parent, std::string name, Vec2 centre, Vec2 size) {
  SceneObject& o = Place(parent, std::move(name), centre - size * 0.5f, size, size * 0.5f);
  auto& image = o.AddComponent<engine::Image>();
  image.color = Color::Clear();
  image.raycastTarget = true;
  return image;
}

SceneObject& Child(SceneObject& parent, std::string name, Vec3 position) {
  SceneObject& o = parent.GetWorld().CreateObject(std::move(name), &parent);
  o.GetTransform().SetLocalPosition(position);
  return o;
}

engine::BoneRig& FlameLayer(SceneObject& body, const Art& art, float height, float foot, float width) {
  auto& rig = body.AddComponent<engine::BoneRig>();
  rig.sprite = LoadAt(body.GetWorld(), art.path, art.size);
  rig.blend = engine::BlendMode::Additive;
  rig.restLength = height / kUprightLength;
  rig.width = width;
  rig.baseExtension = foot / height;
  rig.segments = 20;
  rig.leanStretch = kLeanStretch;
  rig.maxLength = kMaxLengthShare * height;
  return rig;
}

// Flint sparks: short bright streaks thrown up from the wheel's rim towards the wick, white-hot
// cooling through yellow to orange as they fly; those that rise over the chimney and fall back
// bounce off its rim.
void TuneSparks(engine::ParticleEmitter& e) {
  e.sprite = LoadAt(e.GetWorld(), kStreak.path, kStreak.size);
  e.streak = true;
  e.streakSeconds = 0.05f;
  e.streakLength = {8, 90};
  e.rateOverTime = 0;
  e.rateScale = 3;     // the wheel's rate is its speed: a real strike throws a shower
  e.duration = 0.15f;  // each strike's Play throws for a moment; rolling keeps it going
  e.lifetime = {0.14f, 0.4f};
  e.speed = {900, 1800};
  e.size = {8, 12};
  e.endSize = 0.6f;
  e.directionDegrees = 125;  // up and to the left, at the wick
  e.spreadDegrees = 70;
  // Heavy: the steep ones arc over and a few fall back on the chimney's rim within their life.
  e.gravity = {0, -4200};
  e.drag = 1.f;
  e.colorOverLife = {
      {0, {1, 1, 1, 1}}, {0.2f, {1, 0.92f, 0.62f, 1}}, {0.55f, {1, 0.56f, 0.12f, 0.95f}}, {1, {0.9f, 0.28f, 0.04f, 0}}};
  e.spawnRadius = {6, 6};
  e.maxParticles = 300;
  e.colliders = {
      {{kChimneyLeft, kCanvasHeight - kChimneyRimY}, {kChimneyRight, kCanvasHeight - kChimneyRimY}, 0.5f, 0.2f}};
}

// A brief bloom on the wheel, drawn at half to four fifths of the flash sprite.
void TuneFlash(engine::ParticleEmitter& e) {
  e.sprite = LoadAt(e.GetWorld(), kFlash.path, kFlash.size);
  e.rateOverTime = 0;
  e.duration = 0;
  e.lifetime = {0.05f, 0.1f};
  e.speed = {0, 20};
  e.size = {96, 154};
  e.endSize = 0.7f;
  e.spreadDegrees = 360;
  e.gravity = {0, 0};
  e.startColor = {1, 0.95f, 0.85f, 0.55f};
  e.endColor = {1, 0.55f, 0.15f, 0};
  e.spawnRadius = {10, 10};
  e.maxParticles = 12;
}

}  // namespace

std::vector<std::pair<std::string, engine::Vec2Int>> LighterViewArt() {
  std::vector<std::pair<std::string, engine::Vec2Int>> art{{kBackground, Pixels(kBackgroundSize)}};
  for (float d : {kGlowBack, kGlowChimney, kGlowMetal}) art.emplace_back(kGlow, Pixels({d, d}));
  art.emplace_back(kGlow, Pixels(kWarmGlowSize));
  for (const Art& a : {kShadow, kHook, kChimneyBack, kWick, kFlameRoot, kFlameOuter, kFlameLick, kFlameCore, kChimney,
                       kWheel, kWheelShade, kHinge, kFlash, kStreak, kLidInside, kCamSpring, kSmoke})
    art.emplace_back(a.path, Pixels(a.size));
  return art;
}

const std::array<LighterSkin, kLighterSkinCount>& LighterSkins() {
  static const std::array<LighterSkin, kLighterSkinCount> skins{{
      {"chrome", "sprites/lighter/body_chrome", "sprites/lighter/lid_chrome", "Chrome", "Хром"},
      {"black", "sprites/lighter/body_black", "sprites/lighter/lid_black", "Black", "Чёрная"},
      {"brass", "sprites/lighter/body_brass", "sprites/lighter/lid_brass", "Brass", "Латунь"},
      {"engraved", "sprites/lighter/body_engraved", "sprites/lighter/lid_engraved", "Engraved", "Гравировка"},
      {"enamel", "sprites/lighter/body_enamel", "sprites/lighter/lid_enamel", "Enamel", "Эмаль"},
      {"carbon", "sprites/lighter/body_carbon", "sprites/lighter/lid_carbon", "Carbon", "Карбон"},
      {"copper", "sprites/lighter/body_copper", "sprites/lighter/lid_copper", "Copper", "Медь"},
      {"turquoise", "sprites/lighter/body_turquoise", "sprites/lighter/lid_turquoise", "Turquoise", "Бирюза"},
  }};
  return skins;
}

LighterSkinSprites LoadLighterSkinSprites(engine::Resources& resources, std::optional<int> only) {
  const auto& skins = LighterSkins();
  auto wanted = [&](std::size_t i) { return !only || static_cast<int>(i) == *only; };
  // Detailed vector pictures: decoded side by side with the rest of the view, they cost a
  // fraction of the start-up.
  std::vector<std::pair<std::string, engine::Vec2Int>> art;
  for (std::size_t i = 0; i < skins.size(); ++i)
    if (wanted(i)) {
      art.emplace_back(skins[i].bodySprite, Pixels(kBodySize));
      art.emplace_back(skins[i].lidSprite, Pixels(kLidSize));
    }
  for (auto& a : LighterViewArt()) art.push_back(std::move(a));
  resources.Preload(art);
  LighterSkinSprites out;
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const auto [up, down] = wanted(i) ? LoadLighterSkin(resources, static_cast<int>(i))
                                      : std::pair<SpritePtr, SpritePtr>{};
    out.down.push_back(down);
    out.up.push_back(up);
  }
  return out;
}

std::pair<std::shared_ptr<engine::Sprite>, std::shared_ptr<engine::Sprite>> LoadLighterSkin(
    engine::Resources& resources, int index) {
  const auto& skins = LighterSkins();
  if (index < 0 || index >= static_cast<int>(skins.size())) return {};
  const LighterSkin& skin = skins[static_cast<std::size_t>(index)];
  return {resources.LoadSprite(skin.lidSprite, Pixels(kLidSize)),
          resources.LoadSprite(skin.bodySprite, Pixels(kBodySize))};
}

std::shared_ptr<engine::Sprite> SceneBackground(engine::World& world) {
  return LoadAt(world, kBackground, kBackgroundSize);
}

LighterThumb BuildLighterThumb(engine::SceneObject& parent, int skin, engine::Vec2 at, float width) {
  engine::Resources& resources = engine::Resources::Of(parent.GetWorld());
  const auto& skins = LighterSkins();
  const LighterSkin& art =
      skins[skin >= 0 && skin < static_cast<int>(skins.size()) ? static_cast<std::size_t>(skin) : 0];
  const int px = static_cast<int>(width);
  const float total = width * 1.5f;
  engine::SceneObject& thumb = ui::Rect(parent, "thumb", at, {width, total});
  auto& lid = ui::AddImage(ui::Rect(thumb, "lid", {0, total / 2 - width / 4}, {width, width / 2}));
  lid.sprite = resources.LoadSprite(art.lidSprite, {px, px / 2});
  lid.raycastTarget = false;
  auto& body = ui::AddImage(ui::Rect(thumb, "body", {0, -total / 2 + width / 2}, {width, width}));
  body.sprite = resources.LoadSprite(art.bodySprite, {px, px});
  body.raycastTarget = false;
  return {&lid, &body};
}

bool ApplyLighterSkin(const LighterView& view, int index) {
  const auto& skins = LighterSkins();
  if (index < 0 || index >= static_cast<int>(skins.size())) {
    engine::Log::Warning("lighter: no skin " + std::to_string(index) + " (there are " + std::to_string(skins.size()) +
                         "); the pictures stay as they are");
    return false;
  }
  const LighterSkin& skin = skins[static_cast<std::size_t>(index)];
  if (engine::Image* body = view.lighterDownImage.Get())
    body->sprite = LoadAt(body->GetWorld(), skin.bodySprite, kBodySize);
  if (engine::Image* lid = view.lighterUpImage.Get()) lid->sprite = LoadAt(lid->GetWorld(), skin.lidSprite, kLidSize);
  return true;
}

LighterView BuildLighterView(SceneObject& parent, int skin) {
  const LighterSkin& shown =
      LighterSkins()[skin >= 0 && skin < static_cast<int>(LighterSkins().size()) ? static_cast<std::size_t>(skin) : 0];
  LighterView v;
  SceneObject& root = ui::Fill(parent, "lighter");
  v.root = &root;

  // Back to front; later siblings draw on top.
  Picture(ui::Fill(root, "background"), kBackground, kBackgroundSize);
  v.glows[0] = &Glow(root, "glow_back", {320, 650}, kGlowBack);
  Sprite(root, "shadow", kShadow.path, {90, 1440}, kShadow.size);
  // Drawn standing up (open); closed it lies turned into the body, which hides it.
  engine::Image& hook = Sprite(root, "hook", kHook.path, {580, 900}, kHook.size, {50, 100});
  v.hookTrans = &hook.Owner();
  hook.GetTransform().SetLocalEulerAngles({0, 0, -v.coverRangeAngle.y});
  Sprite(root, "chimney_back", kChimneyBack.path, {170, 790}, kChimneyBack.size);
  Sprite(root, "wick", kWick.path, {298, 800}, kWick.size, {22, 8});

  // The flame: root at the wick tip, hidden until lit; the body carries both rig layers.
  SceneObject& flame = Point(root, "flame", kWickTip);
  flame.GetTransform().SetLocalScale({1, 0, 0});
  v.flame = &flame;
  SceneObject& body = Child(flame, "flame_body", {0, 0, 0});
  v.flameTrans = &body;
  SceneObject& bones = Child(body, "bones", {0, 0, 0});
  bones.GetTransform().SetLocalEulerAngles({0, 0, 90});
  bones.GetTransform().SetLocalScale({kUprightLength, 1, 1});
  v.bonesTrans = &bones;
  v.ikMainTrans = &Child(body, "ik_main", {0, kMainTargetHeight, 0});
  // The rigs aim at a spring-led follower of the tweened target, so the flame sways.
  SceneObject& sway = Child(body, "ik_sway", {0, kMainTargetHeight, 0});
  v.ikDopTrans = &Child(body, "ik_dop", {0, 0.5f * kOuterHeight, 0});
  engine::BoneRig& blue = FlameLayer(body, kFlameRoot, kRootHeight, kRootFoot, kRootWidth);
  engine::BoneRig& outer = FlameLayer(body, kFlameOuter, kOuterHeight, kOuterFoot, kOuterWidth);
  engine::BoneRig& lick = FlameLayer(body, kFlameLick, kOuterHeight, kOuterFoot, kLickWidth);
  engine::BoneRig& core = FlameLayer(body, kFlameCore, kCoreHeight, kCoreFoot, kCoreWidth);
  for (engine::BoneRig* layer : {&blue, &outer, &lick, &core}) {
    layer->root = &bones;
    layer->secondTarget = v.ikDopTrans;
  }
  // The blue cup hardly leans or stretches: it sits on the wick.
  blue.mainTarget = &Child(sway, "ik_root", {0, 3 * kMainTargetHeight, 0});
  blue.leanStretch = 0;
  // Laid over the glow rather than added to it, so it reads blue, not lilac.
  blue.blend = engine::BlendMode::Alpha;
  outer.mainTarget = &sway;
  lick.mainTarget = &sway;
  core.mainTarget = &Child(sway, "ik_core", {0, kCoreTargetRise, 0});
  v.flameOuter = &outer;
  v.flameCore = &core;
  v.flameRoot = &blue;
  v.flameLick = &lick;
  auto& swing = body.AddComponent<FlameSway>();
  swing.goal = v.ikMainTrans;
  swing.follower = &sway;
  v.flameSway = &swing;
  auto& flicker = body.AddComponent<FlameFlicker>();
  flicker.flame = &flame;
  // Each layer's width swing (a share of it) and tip swing (sideways, along); the outer layer's
  // tip licks about the most. Their alpha at rest leaves room for the bright moments.
  // The loose tongue goes its own way the most.
  engine::BoneRig* layers[] = {&blue, &outer, &lick, &core};
  constexpr float kFlickerWidth[] = {0.05f, 0.13f, 0.25f, 0.1f};
  constexpr Vec2 kFlickerTip[] = {{3, 6}, {22, 56}, {44, 70}, {14, 40}};
  constexpr float kFlickerOwn[] = {0.2f, 0.2f, 0.85f, 0.2f};
  for (std::size_t i = 0; i < std::size(layers); ++i) {
    layers[i]->color = {1, 1, 1, 0.86f};
    flicker.layers[i] = {layers[i],        layers[i]->width, layers[i]->color,
                         kFlickerWidth[i], kFlickerTip[i],   kFlickerOwn[i]};
  }
  v.flameFlicker = &flicker;

  v.glows[1] = &Glow(root, "glow_chimney", {320, 860}, kGlowChimney);
  v.chimney = &Sprite(root, "chimney", kChimney.path, {170, 780}, kChimney.size);
  v.roundTrans = &Sprite(root, "wheel", kWheel.path, {480, 820}, kWheel.size).Owner();
  Sprite(root, "wheel_shade", kWheelShade.path, {480, 820}, kWheelShade.size);
  v.camSpring = &Sprite(root, "cam_spring", kCamSpring.path, {580, 944}, kCamSpring.size, {10, 58}).Owner();
  v.lighterDownImage = &Sprite(root, "body", shown.bodySprite, {150, 1000}, kBodySize, {0, 0});
  v.glows[2] = &Glow(root, "glow_metal", {320, 850}, kGlowMetal);
  {
    // The warmth of a finger held in the flame: over the chimney and the body's shoulders.
    engine::Image& warm = Sprite(root, "warm_glow", kGlow, {60, 750}, kWarmGlowSize);
    warm.blend = engine::BlendMode::Additive;
    warm.color = {1.f, 0.42f, 0.12f, 0.f};
    warm.raycastTarget = false;
    v.warmGlow = &warm;
  }
  // The snuffed flame's wisp, over the metal and under the lid, so a closing lid hides it
  // until it rises over the lid's top.
  auto& smoke = Point(root, "smoke", kWickTip - Vec2(0, 12)).AddComponent<SmokeWisp>();
  smoke.sprite = LoadAt(root.GetWorld(), kSmoke.path, kSmoke.size);
  v.smoke = &smoke;
  engine::Image& lid = Sprite(root, "lid", shown.lidSprite, {150, 760}, kLidSize, kLidSize);
  v.lighterUpImage = &lid;
  v.coverTrans = &lid.Owner();
  engine::Image& inside = Picture(ui::Fill(lid.Owner(), "lid_inside"), kLidInside.path, kLidInside.size);
  inside.color.a = 0;
  v.lidInside = &inside;
  Sprite(root, "hinge", kHinge.path, {608, 950}, kHinge.size, {22, 50});

  SceneObject& flashAt = Point(root, "spark_flash", {540, 880});
  auto& flash = flashAt.AddComponent<engine::ParticleEmitter>();
  TuneFlash(flash);
  v.sparkFlashParticke = &flash;
  // Where the flint bites: the wheel's lower rim, on the chimney's side.
  SceneObject& sparksAt = Point(root, "sparks", {500, 905});
  auto& sparks = sparksAt.AddComponent<engine::ParticleEmitter>();
  TuneSparks(sparks);
  v.sparkParticke = &sparks;
  flashAt.AddComponent<SparkFlash>().sparks = &sparks;

  // The lid's drag area is the lid's own rectangle, turning with it, so a finger anywhere on
  // the lid drags it, open or closed. The wheel's area is drawn last, over the closed lid's
  // hinge end, and takes the pointer there only while the wheel may turn.
  SceneObject& coverArea = ui::Fill(lid.Owner(), "cover_drag");
  engine::Image& coverHit = coverArea.AddComponent<engine::Image>();
  coverHit.color = Color::Clear();
  v.coverDrag = &coverHit.Owner();
  v.coverDragImage = &coverHit;
  engine::Image& roundHit = HitArea(root, "round_drag", {545, 885}, {170, 210});
  v.roundDrag = &roundHit.Owner();
  v.roundDragImage = &roundHit;

  auto& glow = root.AddComponent<FlameGlow>();
  glow.flame = v.flame;
  glow.rig = v.flameOuter;
  glow.flicker = &flicker;
  // The chimney's glow sits around the flame's foot, which moves little; it alone flickers
  // with the flame, as it is small (see FlameGlow::Glow::flicker).
  constexpr float kGlowFollow[] = {1, 0.5f, 1};
  constexpr float kGlowFlicker[] = {0, 1, 0};
  for (std::size_t i = 0; i < v.glows.size(); ++i)
    glow.glows[i] = {v.glows[i], kGlowAlpha[i], kGlowFollow[i], kGlowFlicker[i]};

  auto& dressing = root.AddComponent<LidInside>();
  dressing.coverTrans = v.coverTrans;
  dressing.outer = &lid;
  dressing.inside = &inside;
  dressing.camSpring = v.camSpring;
  dressing.openAngle = v.coverRangeAngle.y;
  return v;
}

}  // namespace app
