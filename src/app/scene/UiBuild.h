// Small helpers for building UI trees in scene code: a canvas root, rect-transformed
// objects, images and labels. Everything they make is owned by the world.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/scene/World.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace app {
class UxTextValue;
}  // namespace app

namespace app::ui {

// A root object with a canvas covering the whole reference canvas.
engine::SceneObject& CanvasRoot(engine::World& world, std::string name, int sortingOrder = 0);

// A child with a rect transform: point-anchored at `anchor` of the parent (0..1 fractions),
// placed at `position` from that anchor, `size` big.
engine::SceneObject& Rect(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                          engine::Vec2 anchor = {0.5f, 0.5f});
// Canvas points as on a screenshot (y down from the top) to positions from the canvas centre.
inline engine::Vec2 At(float x, float yDown) { return {x - 540, 960 - yDown}; }

// A child stretched over its whole parent.
engine::SceneObject& Fill(engine::SceneObject& parent, std::string name);

engine::Image& AddImage(engine::SceneObject& o, const std::string& spritePath = {},
                        engine::Color color = engine::Color::White());
engine::Text& AddText(engine::SceneObject& o, std::string text, float fontSize,
                      engine::Color color = engine::Color::White(), bool bold = false);

// ---- the house look: dark rounded panels, one warm accent ----
inline const engine::Color kAccent = engine::Color::Hex(0xFF9D2E);
inline const engine::Color kInk = engine::Color::Hex(0xF4E6C8);      // light text
inline const engine::Color kMuted = engine::Color::Hex(0xA89A80);    // captions
inline const engine::Color kDarkInk = engine::Color::Hex(0x1E1814);  // text on the accent
inline const engine::Color kBackdrop = engine::Color::Hex(0x15110E);

// A rounded sprite to draw nine-sliced, so its corners keep their radius at any size. A copy:
// the loaded sprite is shared with whoever draws it whole. Null when it does not load.
std::shared_ptr<engine::Sprite> Rounded(engine::World& world, const std::string& path, float border);
// The accent's face with the panel's corner radius: accent buttons and tracks stand as round
// as the dark buttons beside them. A LabelButton filled with kAccentButton wears it.
inline constexpr const char* kAccentButton = "sprites/ui/button_accent";
std::shared_ptr<engine::Sprite> AccentFace(engine::World& world);
// A sliced image of `sprite`; `hits` says whether it takes taps.
engine::Image& Sliced(engine::SceneObject& o, std::shared_ptr<engine::Sprite> sprite, engine::Color color, bool hits);
// A child `size` square showing `sprite` whole, taking no taps.
engine::Image& Icon(engine::SceneObject& parent, const std::string& name, const std::string& sprite, engine::Vec2 at,
                    float size, engine::Vec2 anchor = {0.5f, 0.5f});
// A rounded button `size` big at `at` with a one-line label: on `filled` (a sprite drawn in its
// own colours, with dark text) or, when it is empty, on the light-rimmed dark panel.
engine::ButtonWidget& LabelButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                  engine::Vec2 size, const std::string& filled, std::string en, std::string ru,
                                  float fontSize);
// A round button with a back arrow, publishing its clicks under `name`.
engine::SceneObject& RoundBackButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                     engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f});
// Makes `value` show the coin balance, counting to each new one, while it is active.
void FollowCoins(UxTextValue& value);

// A label in English with its Russian text for Russian devices.
engine::Text& Label(engine::SceneObject& o, std::string en, std::string ru, float size, engine::Color color = kInk,
                    bool bold = false);

}  // namespace app::ui
