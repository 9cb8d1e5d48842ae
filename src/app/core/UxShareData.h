// The ids of the messages on the broker.
#pragma once

#include "platform/engine/scene/Component.h"

namespace app {

class UxShareData : public engine::Component {
 public:
  static constexpr int MSG_SPARK_FOR_FLAME = 1001;  // data: float, the wheel's drag step
  static constexpr int MSG_SET_COLOR = 9001;        // published and received by nobody
  static constexpr int MSG_SHOW_RATE_US = 9002;     // data: bool true
};

}  // namespace app
