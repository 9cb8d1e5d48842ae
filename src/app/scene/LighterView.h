// The lighter screen's picture: background, body, lid, hook, chimney, wheel, a bone-rigged
// flame with its glows, and the spark and flash emitters, built as scene objects under a
// full-canvas parent. Leans on engine Image, BoneRig and ParticleEmitter; no behaviour.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/FlameFlicker.h"
#include "app/scene/FlameSway.h"
#include "app/scene/SmokeWisp.h"
#include "platform/engine/render/BoneRig.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace engine {
class Resources;
}

namespace app {

// Handles to everything the lighter's components move. The world owns the objects; each
// handle reads empty once its object is destroyed.
struct LighterView {
  engine::Ref<engine::SceneObject> root;  // the lighter's own full-canvas container

  // Lid: its local z turn about the hinge is coverRangeAngle.y x openCover.
  engine::Ref<engine::SceneObject> coverTrans;
  // Hook: turns about the same pin, -(1 - openCover) x coverRangeAngle.y.
  engine::Ref<engine::SceneObject> hookTrans;
  // The lid's full opening angle in degrees (x unused). Negative: the lid swings clockwise on
  // screen, over the hinge to the right, while the hook stands up out of the body.
  engine::Vec2 coverRangeAngle{0, -120};

  engine::Ref<engine::SceneObject> roundTrans;  // the flint wheel, turned about its axle (z)

  // Flame root at the wick tip: scale (1, 0, 0) hides the flame, 1 shows it.
  engine::Ref<engine::SceneObject> flame;
  engine::Ref<engine::SceneObject> flameTrans;   // the flame's body, under the root; carries the rigs
  engine::Ref<engine::SceneObject> bonesTrans;   // local x points up; x scale is the length, 100 upright
  engine::Ref<engine::SceneObject> ikMainTrans;  // local x is the lean, -500..500
  engine::Ref<engine::SceneObject> ikDopTrans;   // shaken about its rest to bend the middle
  engine::Ref<engine::BoneRig> flameOuter;       // additive layers drawn on flameTrans
  engine::Ref<engine::BoneRig> flameCore;
  engine::Ref<engine::BoneRig> flameRoot;  // the blue cup at its foot, drawn first
  engine::Ref<engine::BoneRig> flameLick;  // a loose tongue over the tip
  engine::Ref<FlameFlicker> flameFlicker;  // sets the layers' width, tip and colour each frame
  engine::Ref<FlameSway> flameSway;        // the rigs' spring-led aim; outside forces push it
  engine::Ref<SmokeWisp> smoke;            // at the wick: a wisp when the flame goes out

  // Glows, back to front: behind the lighter, inside the chimney, on the metal.
  std::array<engine::Ref<engine::Image>, 3> glows;

  engine::Ref<engine::ParticleEmitter> sparkParticke;       // one Play throws sparks for a moment
  engine::Ref<engine::ParticleEmitter> sparkFlashParticke;  // flashes while the sparks fly

  engine::Ref<engine::Image> lighterUpImage;    // the lid's picture (on coverTrans)
  engine::Ref<engine::Image> lidInside;         // its inner side, over it once past half open
  engine::Ref<engine::SceneObject> camSpring;   // beside the hinge, bent as the cam rides it
  engine::Ref<engine::Image> lighterDownImage;  // the body's picture
  engine::Ref<engine::Image> chimney;
  // A warm glow over the chimney and the body's top, dark until a finger warms the lighter.
  engine::Ref<engine::Image> warmGlow;

  // Drag areas: invisible hit images on unrotated objects drawn above everything else, each
  // its own drag handle. The wheel's is last, so it wins where the two are near.
  engine::Ref<engine::SceneObject> coverDrag;
  engine::Ref<engine::Image> coverDragImage;
  engine::Ref<engine::SceneObject> roundDrag;
  engine::Ref<engine::Image> roundDragImage;
};

// Builds the lighter, closed and unlit, with `skin` (skin 0 when out of range), under `parent`
// (a full-canvas UI object: a canvas root or an object stretched over one). Everything is
// owned by the world.
LighterView BuildLighterView(engine::SceneObject& parent, int skin = 0);

// Glow alpha at full flame, indexed like LighterView::glows.
inline constexpr std::array<float, 3> kGlowAlpha{0.6f, 0.9f, 0.25f};

// ---- skins ----

struct LighterSkin {
  const char* name;
  const char* bodySprite;  // resource paths, drawn 480 x 480 and 480 x 240
  const char* lidSprite;
  const char* titleEn;  // what the user reads: the shop's and the chooser's captions
  const char* titleRu;
};

inline constexpr std::size_t kLighterSkinCount = 8;

// The skins in order: chrome, black, brass, engraved, enamel, carbon, copper, turquoise.
const std::array<LighterSkin, kLighterSkinCount>& LighterSkins();

// Skins' sprites at their drawn size, in skin order: the lists the controller keeps. With
// `only`, just that skin's entries are filled (the rest are null, for LoadLighterSkin to fetch
// when they are first shown), so skins not shown cost neither start-up time nor memory.
// Decodes the view's other art side by side with them, so BuildLighterView finds it ready.
struct LighterSkinSprites {
  std::vector<std::shared_ptr<engine::Sprite>> down;  // bodies
  std::vector<std::shared_ptr<engine::Sprite>> up;    // lids
};
LighterSkinSprites LoadLighterSkinSprites(engine::Resources& resources, std::optional<int> only = {});
// Skin `index`'s lid and body sprites; both null for an index out of range.
std::pair<std::shared_ptr<engine::Sprite>, std::shared_ptr<engine::Sprite>> LoadLighterSkin(
    engine::Resources& resources, int index);

// The warm backdrop behind the lighter, rasterised at the size the lighter's screen draws it:
// the menus behind which it also stands share the one copy.
std::shared_ptr<engine::Sprite> SceneBackground(engine::World& world);

// A closed lighter of `skin` (skin 0 when out of range), `width` wide and half as tall again,
// centred at `at` of `parent` (a rect-transformed object): the lid over the body, rasterised at
// that size, since the lighter's own size would hold megabytes per finish. Taking no taps.
struct LighterThumb {
  engine::Image* lid;
  engine::Image* body;
};
LighterThumb BuildLighterThumb(engine::SceneObject& parent, int skin, engine::Vec2 at, float width);

// Every picture BuildLighterView draws, with the size it is rasterised at, besides the skins.
std::vector<std::pair<std::string, engine::Vec2Int>> LighterViewArt();

// Puts skin `index` on the view's lid and body. An index out of range is logged and leaves
// the pictures as they are; false then.
bool ApplyLighterSkin(const LighterView& view, int index);

}  // namespace app
