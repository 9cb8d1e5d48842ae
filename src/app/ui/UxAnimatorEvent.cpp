// The relay's stream lives in a world service, so each world (and test) starts without
// listeners.
#include "app/ui/UxAnimatorEvent.h"

#include "platform/engine/scene/World.h"

namespace app {
namespace {
struct AnimaEvents {
  explicit AnimaEvents(engine::World&) {}
  rx::Subject<std::string> stream;
};
}  // namespace

rx::Subject<std::string>& UxAnimatorEvent::eventAnima() {
  return engine::World::Current().Service<AnimaEvents>().stream;
}

void UxAnimatorEvent::SendEvent(std::string_view nameEvent) {
  GetWorld().Service<AnimaEvents>().stream.OnNext(std::string(nameEvent));
}

}  // namespace app
