// The policy address from the accounts asset, opened on a click.
#include "app/shell/PolicyLink.h"

#include "app/progress/AccountBase.h"
#include "app/progress/ProgressAssets.h"
#include "platform/device/Devices.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {

std::string PolicyUrl(const AccountBase& accounts, std::string_view who) {
  const AccountBase::Accounts row = accounts.GetAccounts();
  // Values are found by position, counted from 0, so the row must be longer than the position
  // itself. An empty value at that position is returned without a log line.
  if (row.value.size() > AccountBase::kPolicyPosition) return row.value[AccountBase::kPolicyPosition];
  engine::Log::Error("У аккаунта нет адреса политики для ссылки <b>" + std::string(who) + "</b>");
  return {};
}

// Reads the accounts from ProgressAssets directly, while StartScreen's "policy" button prefers the
// table held by Setting.
std::string PolicyLink::Url() const { return PolicyUrl(*ProgressAssets::Of(GetWorld()).accounts, Owner().Name()); }

bool PolicyLink::Open() const {
  const std::string url = Url();
  // An empty address stops here and does not reach the device's opener.
  return !url.empty() && device::Devices::Of(GetWorld()).urls->Open(url);
}

void PolicyLink::OnPointerClick(engine::PointerEventData&) { Open(); }

}  // namespace app
