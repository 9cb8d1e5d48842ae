// A relay that publishes the names of animation events on one app-wide string stream (one per
// world). Leans on the rx layer.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/scene/Component.h"
#include "platform/rx/Subject.h"

namespace app {

class UxAnimatorEvent : public engine::Component {
 public:
  // The current world's stream of event names; valid for the world's life.
  static rx::Subject<std::string>& eventAnima();

  void SendEvent(std::string_view nameEvent);
};

}  // namespace app
