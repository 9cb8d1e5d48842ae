// A tappable link to the privacy-policy document: a click on its object opens the active
// account's policy address (the shipped document, as a file URL) through the device's link
// opener, which logs it. Leans on the accounts asset and the device services.
#pragma once

#include <string>
#include <string_view>

#include "app/progress/AccountBase.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/PointerHandlers.h"

namespace app {

// The active row's policy address in `accounts`; empty, logged naming `who`, when it has none.
std::string PolicyUrl(const AccountBase& accounts, std::string_view who);

class PolicyLink : public engine::Component, public engine::PointerClickHandler {
 public:
  // The address opened: the active account's policy position; empty, logged, when the row has none.
  std::string Url() const;
  // Opens Url(); false when there is none or the opener refused it.
  bool Open() const;

  void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace app
