// Walks the world's scenes in draw order (DrawOrder.h) and fills a draw list.
#pragma once

#include "platform/engine/render/DrawList.h"

namespace engine {

class World;

// Clears `list` and fills it with this frame's picture.
void BuildDrawList(World& world, DrawList& list);

}  // namespace engine
