// The quit request, logged once.
#include "platform/device/Quit.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace device {

Quit& Quit::Of(engine::World& world) { return world.Service<Quit>(); }

void Quit::Request() {
  if (requested_) return;
  requested_ = true;
  engine::Log::Info("quit: requested by the app");
}

}  // namespace device
