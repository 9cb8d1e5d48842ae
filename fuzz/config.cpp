// Fuzzes the config loaders with arbitrary text as each of assets/config's files: every fault
// must be logged and answered by defaults, never thrown or crashed on. Leans on the loaders
// of DataBase, AccountBase, StatsBase and BuildSettings over engine::Resources.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/progress/AccountBase.h"
#include "app/progress/BuildSettings.h"
#include "app/progress/DataBase.h"
#include "app/progress/StatsBase.h"
#include "platform/engine/render/Resources.h"

namespace {

namespace fs = std::filesystem;

// The fuzzed text is written once and every config file name links to it.
const fs::path& Root() {
  static const fs::path root = [] {
    const fs::path r = fuzz::ScratchDir() / "assets";
    fs::create_directories(r / "config");
    fs::create_directories(r / "policy");
    fuzz::WriteFile(r / "policy" / "privacy.html", "<p>policy</p>");
    fuzz::WriteFile(r / "input.json", "{}");
    for (const char* name : {"catalogue", "accounts", "stats", "build"})
      fs::create_symlink("../input.json", r / "config" / (std::string(name) + ".json"));
    return r;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  Root();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile(Root() / "input.json", std::string_view(reinterpret_cast<const char*>(data), size));
  const engine::Resources resources(std::vector<fs::path>{Root()});

  const app::DataBase catalogue = app::DataBase::Load(resources);
  for (const auto& row : catalogue.lockIdList) fuzz::Check(row.cost >= -1, "catalogue costs are -1 or more");

  const app::AccountBase accounts = app::AccountBase::Load(resources);
  fuzz::Check(!accounts.accounts.empty(), "there is always an account row");
  const std::string inside = "file://" + Root().string() + "/";
  for (const auto& row : accounts.accounts) {
    fuzz::Check(row.value.size() > app::AccountBase::kPolicyPosition, "every row has a policy position");
    fuzz::Check(row.value[app::AccountBase::kPolicyPosition].starts_with(inside),
                "the policy is a file among the resources");
  }
  (void)accounts.GetAccounts();

  (void)app::StatsBase::Load(resources).IsTest();
  (void)app::BuildSettings::Load(resources);
  return 0;
}
