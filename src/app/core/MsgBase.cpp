// Publishing message records on the world's broker.
#include "app/core/MsgBase.h"

#include "platform/rx/MessageBroker.h"

namespace app {

void Publish(engine::World& world, const MsgBase& message) { world.Service<rx::MessageBroker>().Publish(message); }

}  // namespace app
