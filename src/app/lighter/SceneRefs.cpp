// Logging of unset scene references.
#include "app/lighter/SceneRefs.h"

#include <string>

#include "platform/engine/core/Log.h"

namespace app {

// Goes through the whole list instead of stopping at the first gap, so one start reports all the
// missing links together.
void LogMissingRefs(const engine::Component& owner, std::initializer_list<std::pair<std::string_view, bool>> refs) {
  for (const auto& [field, set] : refs)
    if (!set)
      engine::Log::Error("У объекта <b>" + owner.Name() + "</b> не задано поле <b>" + std::string(field) + "</b>");
}

}  // namespace app
