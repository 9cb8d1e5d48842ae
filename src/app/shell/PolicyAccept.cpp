// Opening the policy panel on the first launch, and closing it on confirmation.
#include "app/shell/PolicyAccept.h"

#include <string>

#include "app/core/UxLab.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {

void PolicyAccept::OnStart() {
  engine::World& world = GetWorld();
  // An earlier acceptance ends the component here, before the clock is touched, so there is no
  // time scale to put back.
  if (world.Store().HasKey(kStoreKey)) {
    world.Destroy(*this);
    return;
  }
  engine::SceneObject* parent = path.Get() ? path.Get() : &Owner();
  engine::Clock& clock = world.GetClock();
  // Saved before the clock stops and before the first check that can fail, because BtnYes and
  // GiveUp both write this value back.
  timeScaleTemp = clock.timeScale;
  clock.timeScale = 0;

  engine::SceneObject* tpl = policyTemplate.Get();
  engine::SceneObject* panel = tpl ? UxLab::SpawnObj(*tpl, &parent->GetTransform()) : nullptr;
  if (!panel) return GiveUp("не задан шаблон панели политики у <b>" + Owner().Name() + "</b>");
  // Kept before the widgets are looked for, so GiveUp can destroy a panel that lacks one.
  panel_ = panel;
  panel->SetActive(true);

  yesBtn = panel->GetComponentInChildren<engine::ButtonWidget>(true);
  toggleAccept = panel->GetComponentInChildren<engine::ToggleWidget>(true);
  if (!yesBtn.Get() || !toggleAccept.Get())
    return GiveUp("в панели политики <b>" + panel->Name() + "</b> нужны один переключатель и одна кнопка");
  // The button starts hidden and the toggle off, so the two agree before the handler below begins
  // to keep them in step.
  yesBtn->Owner().SetActive(false);
  toggleAccept->SetIsOnWithoutNotify(false);

  onToggle_ = toggleAccept->OnValueChanged().Connect([this](bool on) {
    if (engine::ButtonWidget* yes = yesBtn.Get()) yes->Owner().SetActive(on);
  });
  onYes_ = yesBtn->OnClick().Connect([this] { BtnYes(); });
}

void PolicyAccept::BtnYes() {
  engine::World& world = GetWorld();
  // The acceptance is stored only here, so leaving the app with the panel open means being asked
  // again at the next launch.
  world.Store().SetInt(kStoreKey, 1);
  world.GetClock().timeScale = timeScaleTemp;
  if (engine::SceneObject* panel = panel_.Get()) panel->Destroy();
  onToggle_.Disconnect();
  onYes_.Disconnect();
  world.Destroy(*this);
}

// Leaves kStoreKey unwritten, so the next launch tries the panel again. It restores timeScaleTemp
// and therefore may be called only after OnStart has saved it.
void PolicyAccept::GiveUp(const std::string& why) {
  engine::Log::Error(why + ": политика не спрошена, приложение идёт дальше");
  GetWorld().GetClock().timeScale = timeScaleTemp;
  if (engine::SceneObject* panel = panel_.Get()) panel->Destroy();
  GetWorld().Destroy(*this);
}

void PolicyAccept::Describe(engine::Inspector& out) const {
  out.Add("accepted", GetWorld().Store().HasKey(kStoreKey));
  out.Add("timeScaleTemp", timeScaleTemp);
  out.Add("panelOpen", panel_.Get() != nullptr);
}

}  // namespace app
