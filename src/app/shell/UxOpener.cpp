// The opener's subscription to the broker.
#include "app/shell/UxOpener.h"

#include "app/core/MsgBase.h"
#include "app/core/UxLab.h"
#include "app/core/UxShareData.h"
#include "app/lighter/SceneRefs.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/MessageBroker.h"
#include "platform/rx/Observable.h"

namespace app {

// Subscribes once, at start, to MsgBase on the world's broker and lets through just the messages
// whose id is MSG_SHOW_RATE_US. Each one spawns a copy of the template under the given parent and
// activates it. The subscription is tied to this component.
void UxOpener::OnStart() {
  LogMissingRefs(*this,
                 {{"rateUsTemplate", rateUsTemplate.Get() != nullptr}, {"rateUsPath", rateUsPath.Get() != nullptr}});
  GetWorld()
      .Service<rx::MessageBroker>()
      .Receive<MsgBase>()
      .Where([](const MsgBase& m) { return m.Id() == UxShareData::MSG_SHOW_RATE_US; })
      .Subscribe([this](const MsgBase&) {
        // Both references are read again at each message; with either one empty, the message is
        // dropped and no dialog appears.
        engine::SceneObject* tpl = rateUsTemplate.Get();
        engine::SceneObject* path = rateUsPath.Get();
        if (!tpl || !path) return;
        if (engine::SceneObject* copy = UxLab::SpawnObj(*tpl, &path->GetTransform())) copy->SetActive(true);
      })
      .AddTo(*this);
}

void UxOpener::Describe(engine::Inspector& out) const {
  out.Add("rateUsTemplate", rateUsTemplate ? rateUsTemplate->Name() : std::string());
  out.Add("rateUsPath", rateUsPath ? rateUsPath->Name() : std::string());
}

}  // namespace app
