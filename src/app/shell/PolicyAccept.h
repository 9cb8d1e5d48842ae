// The first-launch policy acceptance: a modal panel with an acceptance toggle and a confirm
// button, with the game clock stopped until the user confirms. The acceptance is kept in the
// settings store, so later launches skip it. Leans on the world's templates, the engine's
// toggle and button widgets and the clock's time scale.
#pragma once

#include <string_view>

#include "platform/engine/core/Signal.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ToggleWidget.h"

namespace app {

class PolicyAccept : public engine::Component {
 public:
  // Present once the policy was accepted; only its presence is tested.
  static constexpr std::string_view kStoreKey = "policy_accept";

  // Where the panel is made; empty: this component's own object.
  engine::Ref<engine::SceneObject> path;
  // The panel (a template's prototype or a copy): exactly one toggle and one button in it.
  engine::Ref<engine::SceneObject> policyTemplate;
  // Found in the panel when it opens.
  engine::Ref<engine::ButtonWidget> yesBtn;
  engine::Ref<engine::ToggleWidget> toggleAccept;
  // The time scale in force when the panel opened, put back on confirmation.
  float timeScaleTemp = 0;

  // The panel copy while it is open.
  engine::SceneObject* Panel() const { return panel_.Get(); }

  void Describe(engine::Inspector& out) const override;

 protected:
  void OnStart() override;

 private:
  void BtnYes();
  // Closes a panel that cannot be answered, so the app is not frozen for good.
  void GiveUp(const std::string& why);

  engine::Ref<engine::SceneObject> panel_;
  engine::Connection onToggle_;
  engine::Connection onYes_;
};

}  // namespace app
