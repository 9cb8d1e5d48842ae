// The policy address from the accounts asset, opened on a click.
#include "app/shell/PolicyLink.h"

#include "app/progress/AccountBase.h"
#include "app/progress/ProgressAssets.h"
#include "platform/device/Devices.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {

std::string PolicyLink::Url() const {
  const AccountBase::Accounts row = ProgressAssets::Of(GetWorld()).accounts->GetAccounts();
  if (row.value.size() > AccountBase::kPolicyPosition) return row.value[AccountBase::kPolicyPosition];
  engine::Log::Error("У аккаунта нет адреса политики для ссылки <b>" + Owner().Name() + "</b>");
  return {};
}

bool PolicyLink::Open() const {
  const std::string url = Url();
  return !url.empty() && device::Devices::Of(GetWorld()).urls->Open(url);
}

void PolicyLink::OnPointerClick(engine::PointerEventData&) { Open(); }

}  // namespace app
