// The config files of assets/config: the shipped ones load cleanly with the expected data;
// each kind of fault logs one exact line naming the file and the place and falls back there.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "app/progress/ProgressAssets.h"
#include "app/scene/LighterView.h"
#include "common/TempDir.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Keeps the order of logging and drops only Info lines, so comparing the result with a list checks
// the wording, the number and the order of warnings and errors at once.
std::vector<std::string> Problems(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    if (line.level != engine::LogLevel::Info) out.push_back(line.text);
  return out;
}

// A copy of the shipped assets in a temp folder, so one file at a time can be broken.
class ConfigAssetsTest : public ::testing::Test {
 protected:
  engine::TempDir dir{"config-assets"};

  // The policy folder is copied too, because the address in the accounts file is looked up among
  // the resources of the same root; without it every load would log a missing document.
  ConfigAssetsTest() {
    fs::copy(fs::path(LIGHTER_ASSETS_DIR) / "config", dir.Path() / "config");
    fs::copy(fs::path(LIGHTER_ASSETS_DIR) / "policy", dir.Path() / "policy");
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next Load reads it. An existing file is replaced whole; the folder must already exist.
  void Write(const std::string& path, const std::string& text) { std::ofstream(dir.Path() / path) << text; }
  // The world lives only for this call, while the tests read the returned assets afterwards, so
  // the assets have to stay usable without the world that loaded them.
  ProgressAssets Load(const fs::path& root) {
    engine::World world(engine::Platform{.assetRoots = {root}});
    return ProgressAssets(world);
  }
  ProgressAssets Load() { return Load(dir.Path()); }
  // The path is joined unescaped, so this equals the loaded address only while the temp folder's
  // path has no character that a file URL escapes.
  std::string ShippedPolicyUrl() const { return "file://" + (dir.Path() / "policy/privacy.html").generic_string(); }
};

TEST_F(ConfigAssetsTest, TheShippedFilesLoadWithoutALineAndHoldEverySkinAndTheShopsBoost) {
  engine::LogCapture log;
  ProgressAssets assets = Load(fs::path(LIGHTER_ASSETS_DIR));
  // The streamed part is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(Problems(log).empty()) << Problems(log).front();

  const auto& rows = assets.catalogue->lockIdList;
  const std::size_t skins = LighterSkins().size();
  // Fatal on a mismatch, because the loop and the checks on the last row index by the number of
  // skins.
  ASSERT_EQ(rows.size(), skins + 1);
  std::set<std::string> ids;
  std::set<int> kinds;
  for (std::size_t i = 0; i < skins; ++i) {
    EXPECT_EQ(rows[i].idLockItem, "0_0_" + std::to_string(i));
    // All positive prices fold into 1, while 0 and negatives stay as they are. Costs of 100, 250,
    // 0 and -1 give {-1, 0, 1}; a stray -2 would add a fourth member and fail the comparison
    // below.
    kinds.insert(rows[i].cost > 0 ? 1 : rows[i].cost);
  }
  for (const auto& row : rows) ids.insert(row.idLockItem);
  EXPECT_EQ(rows[skins].idLockItem, "0_1_0") << "the shop's boost, an advert at every use";
  EXPECT_EQ(rows[skins].cost, -1);
  // The set drops duplicates, so it is as large as the list only if each id occurs once.
  EXPECT_EQ(ids.size(), rows.size()) << "no id may repeat";
  EXPECT_EQ(kinds, (std::set<int>{-1, 0, 1})) << "free, coin and advert items";
  EXPECT_EQ(assets.catalogue->coinForAds, 50);
  EXPECT_FALSE(assets.stats->isTestMode);

  const AccountBase::Accounts row = assets.accounts->GetAccounts();
  ASSERT_EQ(row.value.size(), 5u);
  EXPECT_EQ(row.value[1], "Kelpmor");
  EXPECT_EQ(row.value[4], "file://" + (fs::absolute(LIGHTER_ASSETS_DIR) / "policy/privacy.html").generic_string());
  EXPECT_TRUE(fs::is_regular_file(row.value[4].substr(7)));

  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  for (const std::string* id :
       {&assets.build->bannerAdUnitId, &assets.build->interstitialAdUnitId, &assets.build->rewardedAdUnitId})
    EXPECT_EQ(id->rfind("fake-", 0), 0u) << *id;
}

// One row of the fault table: the file to break, how to break it, the exact lines expected and a
// check of what the loaded assets hold afterwards.
struct Fault {
  const char* name;
  const char* file;
  const char* text;  // null: the file is removed
  std::vector<std::string> lines;
  // A std::function rather than a plain pointer, because some checks capture the fixture to build
  // the expected policy address from its temp folder.
  std::function<void(const ProgressAssets&)> fallback;
};

TEST_F(ConfigAssetsTest, EachFaultLogsItsPlaceAndFallsBackThere) {
  const std::string stats = "<b>config/stats.json</b>";
  // These two prefixes end inside an open tag: each case adds the place within the file and the
  // closing tag. The stats string above is a closed tag, since a missing or unparsable file is
  // reported without a place.
  const std::string cat = "Файл настроек <b>config/catalogue.json</b>, <b>";
  const std::string acc = "Файл настроек <b>config/accounts.json</b>, <b>";
  auto testModeOff = [](const ProgressAssets& a) { EXPECT_FALSE(a.stats->isTestMode); };
  const std::vector<Fault> faults = {
      {"missing file",
       "config/stats.json",
       nullptr,
       {"resource not found: config/stats.json", "Нет файла настроек " + stats + ": взяты значения по умолчанию"},
       testModeOff},
      {"malformed",
       "config/stats.json",
       "{\n  \"isTestMode\": true,\n}\n",
       {"Файл настроек " + stats + " не разобран как JSON (строка 3, столбец 1): взяты значения по умолчанию"},
       testModeOff},
      {"top is not an object",
       "config/stats.json",
       "[true]",
       {"Файл настроек " + stats + ", <b>/</b>: ожидается object, а записано array; взяты значения по умолчанию"},
       testModeOff},
      {"wrong type",
       "config/stats.json",
       "{\"isTestMode\": \"yes\"}",
       {"Файл настроек " + stats +
        ", <b>/isTestMode</b>: ожидается boolean, а записано string; взято значение по умолчанию"},
       testModeOff},
      {"unknown field beside a good one",
       "config/stats.json",
       "{\"isTestMode\": true, \"isTestMod\": false}",
       {"Файл настроек " + stats + ", <b>/isTestMod</b>: неизвестное поле; пропущено"},
       [](const ProgressAssets& a) { EXPECT_TRUE(a.stats->isTestMode); }},
      {"reward not an integer, rows still read",
       "config/catalogue.json",
       R"({"coinForAds": 7.5, "lockIdList": [{"idLockItem": "a", "cost": 5}]})",
       {cat + "/coinForAds</b>: ожидается integer, а записано number; взято значение по умолчанию"},
       [](const ProgressAssets& a) {
         // A bad scalar costs only itself: the reward returns to its default of 50, while the list
         // beside it is still read.
         EXPECT_EQ(a.catalogue->coinForAds, 50);
         EXPECT_EQ(a.catalogue->lockIdList.size(), 1u);
       }},
      {"reward beyond int",
       "config/catalogue.json",
       R"({"coinForAds": 3000000000})",
       {cat + "/coinForAds</b>: число не помещается в int; взято значение по умолчанию"},
       [](const ProgressAssets& a) { EXPECT_EQ(a.catalogue->coinForAds, 50); }},
      {"list not an array",
       "config/catalogue.json",
       R"({"lockIdList": {"idLockItem": "a"}})",
       {cat + "/lockIdList</b>: ожидается array, а записано object; взято значение по умолчанию"},
       [](const ProgressAssets& a) { EXPECT_TRUE(a.catalogue->lockIdList.empty()); }},
      {"bad rows are left out, good ones kept",
       "config/catalogue.json",
       R"({"lockIdList": [5, {"idLockItem": "a"}, {"idLockItem": "b", "cost": "100"},
           {"idLockItem": "c", "cost": -5}, {"idLockItem": "d", "cost": 10, "price": 10}]})",
       {cat + "/lockIdList/0</b>: ожидается object, а записано number; строка пропущена",
        cat + "/lockIdList/1/cost</b>: нет обязательного поля; строка пропущена",
        cat + "/lockIdList/2/cost</b>: ожидается integer, а записано string; строка пропущена",
        cat + "/lockIdList/3/cost</b>: цена бывает 0, больше 0 или -1 (за рекламу); строка пропущена",
        cat + "/lockIdList/4/price</b>: неизвестное поле; пропущено"},
       [](const ProgressAssets& a) {
         // Four of the five rows go: a bare number, a row without a cost, a cost given as text,
         // and a cost of -5. The fifth stays, since an unknown field is skipped without taking its
         // row along.
         ASSERT_EQ(a.catalogue->lockIdList.size(), 1u);
         EXPECT_EQ(a.catalogue->lockIdList[0].idLockItem, "d");
         EXPECT_EQ(a.catalogue->lockIdList[0].cost, 10);
       }},
      {"unknown account name",
       "config/accounts.json",
       R"({"accountName": "Other"})",
       {acc + "/accountName</b>: неизвестный аккаунт \"Other\" (известен Kelpmor); взято значение по умолчанию"},
       [](const ProgressAssets& a) { EXPECT_EQ(a.accounts->accountName, AccountBase::AccountName::Kelpmor); }},
      {"short and wrongly typed values",
       "config/accounts.json",
       R"({"accounts": [{"code": "Kelpmor", "value": ["com.x.*", 7, "#x"]}]})",
       {acc + "/accounts/0/value/1</b>: ожидается string, а записано number; взято значение по умолчанию",
        acc + "/accounts/0/value</b>: нужно не меньше 5 строк, записано 3; недостающие взяты по умолчанию"},
       [this](const ProgressAssets& a) {
         // The fallback works per position: the number at index 1 becomes the default name, "#x"
         // at index 2 is kept, and the absent indexes 3 and 4 are filled from the default row,
         // whose policy path is then turned into a file address.
         const auto v = a.accounts->GetAccounts().value;
         EXPECT_EQ(v, (std::vector<std::string>{"com.x.*", "Kelpmor", "#x", "white", ShippedPolicyUrl()}));
       }},
      {"a remote policy address",
       "config/accounts.json",
       R"({"accounts": [{"code": "Kelpmor", "value": ["p", "Pub", "#p", "white", "https://example.com/privacy"]}]})",
       {acc + "/accounts/0/value/4</b>: документ \"https://example.com/privacy\" не найден среди ресурсов "
              "приложения; взят policy/privacy.html"},
       [this](const ProgressAssets& a) {
         // Only the address is replaced; the rest of the row, such as the name at index 1, stays
         // as written in the file.
         EXPECT_EQ(a.accounts->GetAccounts().value[1], "Pub");
         EXPECT_EQ(a.accounts->GetAccounts().value[4], ShippedPolicyUrl());
       }},
      {"a policy path climbing out of the assets",
       "config/accounts.json",
       R"({"accounts": [{"code": "Kelpmor", "value": ["p", "Pub", "#p", "white", "../../etc/passwd"]}]})",
       {acc + "/accounts/0/value/4</b>: документ \"../../etc/passwd\" не найден среди ресурсов приложения; взят "
              "policy/privacy.html"},
       [this](const ProgressAssets& a) { EXPECT_EQ(a.accounts->GetAccounts().value[4], ShippedPolicyUrl()); }},
      {"no usable account row",
       "config/accounts.json",
       R"({"accounts": [{"code": "Nobody", "value": []}]})",
       {acc + "/accounts/0/code</b>: неизвестный аккаунт \"Nobody\" (известен Kelpmor); строка пропущена",
        acc + "/accounts</b>: нет ни одной верной строки; взята строка по умолчанию"},
       [this](const ProgressAssets& a) {
         // The one row has an unknown code and is dropped, which would leave the table empty, so
         // the default row is put in its place and GetAccounts still has something to answer.
         ASSERT_EQ(a.accounts->accounts.size(), 1u);
         EXPECT_EQ(a.accounts->GetAccounts().value[1], "Kelpmor");
         EXPECT_EQ(a.accounts->GetAccounts().value[4], ShippedPolicyUrl());
       }},
      {"build value wrongly typed",
       "config/build.json",
       R"({"secondaryGameId": 1234567})",
       {"Файл настроек <b>config/build.json</b>, <b>/secondaryGameId</b>: ожидается string, а записано number; "
        "взято значение по умолчанию"},
       [](const ProgressAssets& a) { EXPECT_EQ(a.build->secondaryGameId, "0000000"); }},
  };
  const fs::path shipped = fs::path(LIGHTER_ASSETS_DIR) / "config";
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    // Puts back every shipped config file before each case, so a file broken or removed by the
    // case before cannot add lines to this one. Without overwrite_existing the copy would throw on
    // the files already there.
    for (const auto& entry : fs::directory_iterator(shipped))
      fs::copy_file(entry.path(), dir.Path() / "config" / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    // Null means no file at all, which is a different fault from a file with bad or empty text.
    if (f.text)
      Write(f.file, f.text);
    else
      fs::remove(dir.Path() / f.file);
    // Started after the files are in place and just before loading, so it holds the lines of this
    // load alone.
    engine::LogCapture log;
    const ProgressAssets assets = Load();
    EXPECT_EQ(Problems(log), f.lines);
    f.fallback(assets);
  }
}

// One row per config file: its text with a number too large for a double, the place the log must
// name, and a check that the defaults are in force.
struct BadNumber {
  const char* file;
  const char* text;
  // Lines and columns count from 1, and a minus sign belongs to the number. In {"isTestMode":
  // 1e999} the brace is column 1, the quoted name takes 2 to 13, the colon 14 and the space 15, so
  // the number starts at 16.
  const char* place;  // where the number starts
  std::function<void(const ProgressAssets&)> defaults;
};

TEST_F(ConfigAssetsTest, ANumberBeyondDoubleInAnyFileIsLoggedWithItsPlaceAndTheDefaultsKept) {
  const std::vector<BadNumber> cases = {
      {"config/stats.json", "{\"isTestMode\": 1e999}", "строка 1, столбец 16, число 1e999",
       [](const ProgressAssets& a) { EXPECT_FALSE(a.stats->isTestMode); }},
      {"config/catalogue.json", "{\"coinForAds\": 7,\n \"lockIdList\": [{\"idLockItem\": \"a\", \"cost\": -1e400}]}",
       "строка 2, столбец 45, число -1e400",
       [](const ProgressAssets& a) {
         // The file says 7, which is valid and stands before the bad number, yet 50 is expected:
         // such a number rejects the whole file, unlike a wrong type, which costs only its own
         // field or row.
         EXPECT_EQ(a.catalogue->coinForAds, 50);
         EXPECT_TRUE(a.catalogue->lockIdList.empty());
       }},
      {"config/accounts.json", "{\"accounts\": [1.8e308]}", "строка 1, столбец 15, число 1.8e308",
       [](const ProgressAssets& a) { EXPECT_EQ(a.accounts->GetAccounts().value[1], "Kelpmor"); }},
      {"config/build.json", "{\n\n  \"secondaryGameId\": 123e99999}", "строка 3, столбец 22, число 123e99999",
       [](const ProgressAssets& a) { EXPECT_EQ(a.build->secondaryGameId, "0000000"); }},
  };
  for (const BadNumber& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case works on its own copy of the fixture's folder, so nothing has to be restored
    // between cases.
    engine::TempDir fresh("config-bad-number");
    // Recursive, because the files sit one level down, in config and policy.
    fs::copy(dir.Path(), fresh.Path(), fs::copy_options::recursive);
    std::ofstream(fresh.Path() / c.file) << c.text;
    engine::LogCapture log;
    const ProgressAssets assets = Load(fresh.Path());
    EXPECT_EQ(Problems(log),
              (std::vector<std::string>{"Файл настроек <b>" + std::string(c.file) + "</b> не разобран как JSON (" +
                                        c.place + " не помещается в double): взяты значения по умолчанию"}));
    c.defaults(assets);
  }
}

// The accounts file itself is intact here; only the document it points to is gone. With nothing to
// make a file address from, the value stays the bare resource path, and that one problem is
// logged.
TEST_F(ConfigAssetsTest, WithoutTheShippedPolicyTheAddressStaysItsResourcePathAndIsLogged) {
  fs::remove_all(dir.Path() / "policy");
  engine::LogCapture log;
  const ProgressAssets assets = Load();
  EXPECT_EQ(Problems(log),
            (std::vector<std::string>{"Нет документа политики <b>policy/privacy.html</b> среди ресурсов"}));
  EXPECT_EQ(assets.accounts->GetAccounts().value[4], "policy/privacy.html");
}

TEST_F(ConfigAssetsTest, AnOddPolicyPathIsEscapedInItsFileUrl) {
  // The folder's name holds a space and a letter outside ASCII, so both kinds of escaping are
  // exercised.
  engine::TempDir odd("config assets ä");
  fs::copy(dir.Path(), odd.Path(), fs::copy_options::recursive);
  const ProgressAssets assets = Load(odd.Path());
  const std::string url = assets.accounts->GetAccounts().value[4];
  // A space becomes %20, and ä, two bytes in UTF-8, becomes %C3%A4. The dash that follows the
  // given name in the folder's path stays as it is.
  EXPECT_NE(url.find("config%20assets%20%C3%A4-"), std::string::npos) << url;
  // Covers the whole address, so a space left raw anywhere else in it fails too.
  EXPECT_EQ(url.find(' '), std::string::npos) << url;
}

}  // namespace
}  // namespace app
