// The scene tree as a UI test tool sees it: every object of the loaded scenes with its name,
// active flags, screen rectangle (ScreenRects) and components' type names and described
// state (Component::Describe), as JSON. Leans on nlohmann-json.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/render/DrawList.h"

namespace engine {

class Component;
class World;

// The class name without namespace, e.g. "Image" for engine::Image.
std::string TypeNameOf(const Component& component);

// Numbers are rounded to three decimals so dumps read (and compare) cleanly.
nlohmann::json ToJson(const Inspector::Value& value);

// The world's clock (time scale, game and real time in seconds, frame count), then the active
// scene and the persistent one, roots and children in sibling order. `drawn` is this frame's
// draw list, for the rectangles of objects without a rect of their own.
nlohmann::json DumpScene(World& world, const DrawList& drawn);

// DumpScene written to `file` (folders created); false, with an error logged, when it cannot.
bool WriteSceneDump(World& world, const DrawList& drawn, const std::filesystem::path& file);

}  // namespace engine
