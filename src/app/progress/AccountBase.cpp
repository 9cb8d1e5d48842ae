// The active account's row, and the loading of config/accounts.json with the policy address
// made into a file URL of the shipped document.
#include "app/progress/AccountBase.h"

#include <filesystem>
#include <optional>

#include "app/progress/ConfigFile.h"
#include "platform/device/UrlQuery.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"

namespace app {
namespace {

using Json = nlohmann::json;

std::optional<AccountBase::AccountName> ParseName(const std::string& name) {
  if (name == "Kelpmor") return AccountBase::AccountName::Kelpmor;
  return std::nullopt;
}

// Reads an account name under `key`; an unknown name is logged with `fallback` and ignored.
bool ReadName(const ConfigFile& file, ConfigObject& object, const char* key, AccountBase::AccountName& out,
              std::string_view fallback) {
  std::string text;
  if (!object.String(key, text)) return false;
  if (const auto name = ParseName(text)) {
    out = *name;
    return true;
  }
  file.Error(object.At() / key, "неизвестный аккаунт \"" + text + "\" (известен Kelpmor)", fallback);
  return false;
}

// "file://" and the absolute path, with every byte outside the unreserved set and "/" escaped.
std::string FileUrl(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) absolute = file;
  std::string path = absolute.generic_string();
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return "file://" + device::PercentEncode(path, "/");
}

// The value list of a row: strings by position; a wrong element or a missing position takes
// the default row's string there.
std::vector<std::string> ReadValues(const ConfigFile& file, const Json& values, const Json::json_pointer& at) {
  std::vector<std::string> out = AccountBase::DefaultRow().value;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!file.Expect(values[i], at / i, &Json::is_string, "string", ConfigFile::kDefault)) continue;
    if (i < out.size())
      out[i] = values[i].get<std::string>();
    else
      out.push_back(values[i].get<std::string>());
  }
  if (values.size() < AccountBase::kPolicyPosition + 1)
    file.Error(at,
               "нужно не меньше " + std::to_string(AccountBase::kPolicyPosition + 1) + " строк, записано " +
                   std::to_string(values.size()),
               "недостающие взяты по умолчанию");
  return out;
}

}  // namespace

AccountBase::Accounts AccountBase::DefaultRow() {
  return {AccountName::Kelpmor, {"com.kelpmor.*", "Kelpmor", "#kelpmor", "white", kPolicyResource}};
}

AccountBase::Accounts AccountBase::GetAccounts() const {
  for (const Accounts& row : accounts)
    if (row.code == accountName) return row;
  engine::Log::Error("Не заданн аккаунт");
  return accounts.empty() ? DefaultRow() : accounts.front();
}

AccountBase AccountBase::Load(const engine::Resources& resources) {
  AccountBase base;
  const ConfigFile file(resources, "config/accounts.json");
  ConfigObject root = file.Root();
  ReadName(file, root, "accountName", base.accountName, ConfigFile::kDefault);
  root.String("urlAppMarket", base.urlAppMarket);

  // Where each kept row's policy address came from, for the messages below.
  std::vector<std::optional<Json::json_pointer>> policyAt{std::nullopt};
  if (const Json* rows = root.Array("accounts")) {
    std::vector<Accounts> read;
    std::vector<std::optional<Json::json_pointer>> readAt;
    file.ForEachObject(*rows, root.At() / "accounts", [&](ConfigObject& row, std::size_t) {
      Accounts account;
      bool ok = row.Require({"code", "value"});
      ok = ReadName(file, row, "code", account.code, ConfigFile::kRowSkipped) && ok;
      const Json* values = row.Array("value");
      if (!ok || !values) return;
      account.value = ReadValues(file, *values, row.At() / "value");
      read.push_back(std::move(account));
      readAt.emplace_back(row.At() / "value" / kPolicyPosition);
    });
    if (read.empty()) {
      file.Error(root.At() / "accounts", "нет ни одной верной строки", "взята строка по умолчанию");
    } else {
      base.accounts = std::move(read);
      policyAt = std::move(readAt);
    }
  }
  root.RejectUnknown();

  // The policy opens locally: only a document shipped among the resources is accepted.
  const auto shipped = resources.Resolve(kPolicyResource);
  if (!shipped) engine::Log::Error(std::string("Нет документа политики <b>") + kPolicyResource + "</b> среди ресурсов");
  for (std::size_t i = 0; i < base.accounts.size(); ++i) {
    std::string& policy = base.accounts[i].value[kPolicyPosition];
    auto found = resources.Resolve(policy);
    if (!found && policyAt[i] && policy != kPolicyResource)
      file.Error(*policyAt[i], "документ \"" + policy + "\" не найден среди ресурсов приложения",
                 std::string("взят ") + kPolicyResource);
    if (!found) found = shipped;
    policy = found ? FileUrl(*found) : std::string(kPolicyResource);
  }
  return base;
}

}  // namespace app
