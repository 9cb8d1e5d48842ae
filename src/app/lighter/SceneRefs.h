// A start-time check of a component's scene references: each one not set is named in the log,
// so a scene missing a link says so instead of silently doing less.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/engine/scene/Component.h"

namespace app {

// Pairs of field name and whether it is set; logs an error for each one that is not.
void LogMissingRefs(const engine::Component& owner, std::initializer_list<std::pair<std::string_view, bool>> refs);

}  // namespace app
