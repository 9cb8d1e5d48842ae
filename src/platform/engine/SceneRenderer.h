// Walks the world's scenes and fills a draw list: the active scene, then the persistent one.
#pragma once

#include "platform/engine/DrawList.h"

namespace engine {

class World;

// Clears `list` and fills it with this frame's picture.
void BuildDrawList(World& world, DrawList& list);

}  // namespace engine
