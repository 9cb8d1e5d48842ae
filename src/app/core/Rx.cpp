// Timer streams over the rx layer; the component-bound timer connects to the component's
// deactivated and destroyed signals and disconnects once it has ticked or been disposed.
#include "app/core/Rx.h"

#include <memory>

#include "platform/engine/scene/World.h"

namespace app {

// The current world is taken here, when the stream is made, not when someone subscribes.
rx::Observable<rx::Unit> Rx::Timer(double dueTime, rx::TimeBase base) {
  return rx::Timer(engine::World::Current(), dueTime, base);
}

rx::Observable<rx::Unit> Rx::Timer(double dueTime, engine::Component& mb, rx::TimeBase base) {
  rx::Observable<rx::Unit> timer = rx::Timer(mb.GetWorld(), dueTime, base);
  engine::Ref<engine::Component> owner(&mb);
  // Runs once per subscription, so each subscriber gets its own timer and its own pair of signal
  // connections. The component is looked up again here because it may have gone since the stream
  // was made.
  return rx::Observable<rx::Unit>([timer, owner](std::function<void(const rx::Unit&)> handler) {
    engine::Component* component = owner.Get();
    if (!component || component->Owner().IsDestroying()) return rx::Subscription{};
    struct Tie {
      rx::Subscription timer;
      engine::Connection onDeactivated;
      engine::Connection onDestroyed;
      void End() {
        timer.Dispose();
        onDeactivated.Disconnect();
        onDestroyed.Disconnect();
      }
    };
    // The returned subscription holds the strong pointer. The callbacks hold weak ones, since the
    // Tie owns their connections and would otherwise keep itself alive in a cycle.
    auto tie = std::make_shared<Tie>();
    const std::weak_ptr<Tie> weak = tie;
    auto end = [weak] {
      if (auto t = weak.lock()) t->End();
    };
    tie->onDeactivated = component->OnDeactivated().Connect(end);
    tie->onDestroyed = component->OnDestroyed().Connect(end);
    tie->timer = timer.Subscribe([handler, end](const rx::Unit& tick) {
      // Ends the tie before the handler runs, so a handler that deactivates the component finds
      // the signals already disconnected.
      end();
      handler(tick);
    });
    return rx::Subscription([tie] { tie->End(); });
  });
}

rx::Observable<rx::Unit> Rx::Interval(double period, rx::TimeBase base) {
  return rx::Interval(engine::World::Current(), period, base);
}

}  // namespace app
