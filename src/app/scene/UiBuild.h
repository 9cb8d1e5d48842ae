// Small helpers for building UI trees in scene code: a canvas root, rect-transformed
// objects, images and labels. Everything they make is owned by the world.
#pragma once

#include <string>

#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace app::ui {

// A root object with a canvas covering the whole reference canvas.
engine::SceneObject& CanvasRoot(engine::World& world, std::string name, int sortingOrder = 0);

// A child with a rect transform: point-anchored at `anchor` of the parent (0..1 fractions),
// placed at `position` from that anchor, `size` big.
engine::SceneObject& Rect(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                          engine::Vec2 anchor = {0.5f, 0.5f});
// A child stretched over its whole parent.
engine::SceneObject& Fill(engine::SceneObject& parent, std::string name);

engine::Image& AddImage(engine::SceneObject& o, const std::string& spritePath = {},
                        engine::Color color = engine::Color::White());
engine::Text& AddText(engine::SceneObject& o, std::string text, float fontSize,
                      engine::Color color = engine::Color::White(), bool bold = false);

}  // namespace app::ui
