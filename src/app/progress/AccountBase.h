// The publisher-accounts asset: per account, the strings the app uses for that publisher (its
// store name, the privacy-policy address...), and which account is active. Read from
// config/accounts.json; read-only at run time.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace app {

struct AccountBase {
  enum class AccountName { Kelpmor = 0 };

  // value holds, by position: 0 package pattern, 1 store publisher name, 2 hashtag, 3 colour
  // word, 4 the privacy-policy address (a file URL of the shipped document once loaded).
  struct Accounts {
    AccountName code = AccountName::Kelpmor;
    std::vector<std::string> value;
  };

  static constexpr std::size_t kPolicyPosition = 4;
  // The shipped policy document, as a resource path.
  static constexpr const char* kPolicyResource = "policy/privacy.html";

  AccountName accountName = AccountName::Kelpmor;
  std::string urlAppMarket = "ссылка на аппу";
  std::vector<Accounts> accounts{DefaultRow()};

  // The active account's row: the first whose code is accountName, else (logged) the first row.
  Accounts GetAccounts() const;

  static Accounts DefaultRow();

  // config/accounts.json; faults are logged and answered by the defaults. Each row's policy
  // position is taken as a resource path and turned into a file URL of the resolved file; a
  // remote address or a document that is not shipped is logged and replaced by the shipped one.
  static AccountBase Load(const engine::Resources& resources);
};

}  // namespace app
