// Makes a rate-us dialog from its template each time the rate-us message comes over the
// broker; the dialog itself decides whether it stays. Leans on MsgBase and UxLab::SpawnObj.
#pragma once

#include "platform/engine/scene/Component.h"

namespace app {

class UxOpener : public engine::Component {
 public:
  // The dialog's prototype (a registered template) and the parent its copies go under.
  engine::Ref<engine::SceneObject> rateUsTemplate;
  engine::Ref<engine::SceneObject> rateUsPath;

  void Describe(engine::Inspector& out) const override;
  bool NeedsFrames() const override { return false; }

 protected:
  void OnStart() override;
};

}  // namespace app
