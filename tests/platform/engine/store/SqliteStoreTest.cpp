// The SQLite settings store against real files in a fresh temporary folder per test: round
// trips, bad files set aside, unwritable folders, failed writes and two writing processes.
#include <gtest/gtest.h>

#include <cstdio>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "platform/engine/core/Log.h"
#include "platform/engine/store/SqliteStore.h"
#include "common/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs constant SQL on its own connection, as another process would.
void Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // Starts over in a new empty folder.
  void Fresh() {
    temp = std::make_unique<TempDir>("store-test");
    dir = temp->Path();
    file = dir / "settings.db";
    ASSERT_FALSE(dir.empty());
  }

  std::unique_ptr<SettingsStore> OpenFile() {
    auto opened = SqliteStore::Open(file);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
  }
  // The journal mode recorded in the file, as a fresh connection sees it.
  std::string QueryMode() const {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    std::string mode;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return mode;
  }
  // The settings files set aside, without the journal files that travel with them.
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      const bool journal = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.starts_with("settings.db.corrupt-") && !journal) out.push_back(e.path());
    }
    return out;
  }

  std::unique_ptr<TempDir> temp;
  fs::path dir;
  fs::path file;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopeningTheFile) {
  const std::string hostile = "x'); DROP TABLE settings; --";
  {
    auto store = OpenSettingsStore(dir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    store->SetInt("coin", 1250);
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetFloat("SpeedMain", 0.1f);
    store->SetFloat("huge", 3.4e38f);
    store->SetString("name", "Flint \xd0\x96 \"q\"");
    store->SetString("empty", "");
    store->SetString(hostile, hostile);
    store->SetInt("", 7);
    store->SetInt("retyped", 3);
    store->SetString("retyped", "three");
  }
  auto store = OpenFile();
  EXPECT_EQ(store->GetInt("coin"), 1250);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetFloat("SpeedMain"), 0.1f);
  EXPECT_EQ(store->GetFloat("huge"), 3.4e38f);
  EXPECT_EQ(store->GetString("name"), "Flint \xd0\x96 \"q\"");
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetString(hostile), hostile);
  EXPECT_EQ(store->GetInt(""), 7);
  EXPECT_EQ(store->GetString("retyped"), "three");
  EXPECT_EQ(store->GetInt("retyped", -1), -1);
}

TEST_F(SqliteStoreTest, MissingKeysAndOtherTypesAnswerTheDefault) {
  auto store = OpenFile();
  store->SetInt("i", 5);
  store->SetFloat("f", 2.5f);
  store->SetString("s", "7");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  const Case cases[] = {
      {"missing", -1, -1.5f, "def"},
      {"i", 5, -1.5f, "def"},
      {"f", -1, 2.5f, "def"},
      {"s", -1, -1.5f, "7"},  // a numeric-looking string stays a string
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(store->GetFloat(c.key, -1.5f), c.asFloat);
    EXPECT_EQ(store->GetString(c.key, "def"), c.asString);
    EXPECT_EQ(store->HasKey(c.key), std::string(c.key) != "missing");
  }
  store->SetFloat("nan", std::nanf(""));
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_EQ(store->GetInt("nan", -1), -1);
}

TEST_F(SqliteStoreTest, DeletesReachTheFile) {
  {
    auto store = OpenFile();
    for (const char* k : {"a", "b", "c"}) store->SetInt(k, 1);
    store->DeleteKey("b");
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("b"));
  }
  {
    auto store = OpenFile();
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    store->SetInt("after", 2);
  }
  auto store = OpenFile();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("after"), 2);
}

TEST_F(SqliteStoreTest, ReadsSeeAnotherConnectionsWritesAtOnce) {
  auto a = OpenFile();
  auto b = OpenFile();
  a->SetInt("k", 1);
  EXPECT_EQ(b->GetInt("k"), 1);
  b->SetInt("k", 2);
  EXPECT_EQ(a->GetInt("k"), 2);
  a->DeleteKey("k");
  EXPECT_FALSE(b->HasKey("k"));
  EXPECT_EQ(QueryMode(), "wal");
}

TEST_F(SqliteStoreTest, FailedWriteIsLoggedAndStaysReadableThisRun) {
  auto opened = SqliteStore::Open(file, /*busyTimeoutMs=*/20);
  ASSERT_TRUE(opened.store) << opened.error;
  SqliteStore& store = *opened.store;
  store.SetInt("coin", 1);
  store.SetInt("other", 1);

  // Another connection holds the write lock past our busy timeout.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    store.SetInt("coin", 2);
    store.DeleteAll();
    store.SetString("late", "x");
    const std::string where = " in \"" + file.string() + "\": database is locked";
    EXPECT_TRUE(log.Has(LogLevel::Error, "settings: could not save \"coin\"" + where));
    EXPECT_TRUE(log.Has(LogLevel::Error, "settings: could not delete all keys" + where));
    EXPECT_TRUE(log.Has(LogLevel::Error, "settings: could not save \"late\"" + where));
  }
  EXPECT_FALSE(store.HasKey("coin"));
  EXPECT_FALSE(store.HasKey("other"));
  EXPECT_EQ(store.GetString("late"), "x");
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  // A later write that lands takes over from the unsaved value.
  LogCapture log;
  store.SetInt("coin", 3);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  Exec(file, "UPDATE settings SET value = 4 WHERE key = 'coin'");
  EXPECT_EQ(store.GetInt("coin"), 4);
}

TEST_F(SqliteStoreTest, FailingReadsAnswerTheDefaultAndLogOnce) {
  auto store = OpenFile();
  store->SetInt("coin", 5);
  Exec(file, "DROP TABLE settings");
  LogCapture log;
  EXPECT_EQ(store->GetInt("coin", -1), -1);
  EXPECT_FALSE(store->HasKey("coin"));
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"settings: could not read \"coin\" from \"" + file.string() +
                                     "\": no such table: settings (further read failures are not logged)"});
}

// Each case leaves a bad settings.db behind; opening sets it aside and starts afresh.
struct BadFile {
  const char* name;
  std::function<void(const fs::path& file)> make;
  const char* reason;
};

void WriteRealDatabase(const fs::path& file) {
  auto opened = SqliteStore::Open(file);
  ASSERT_TRUE(opened.store);
  for (int i = 0; i < 60; ++i) opened.store->SetString("key" + std::to_string(i), std::string(300, 'v'));
}

const BadFile kBadFiles[] = {
    {"text", [](const fs::path& f) { WriteBytes(f, "SoundEnabled=1\nMusicEnabled=0\n"); }, "file is not a database"},
    {"random bytes",
     [](const fs::path& f) {
       std::mt19937 rng(7);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(rng());
       WriteBytes(f, bytes);
     },
     "file is not a database"},
    {"truncated",
     [](const fs::path& f) {
       WriteRealDatabase(f);
       fs::resize_file(f, fs::file_size(f) / 2);
     },
     "database disk image is malformed"},
    {"cut inside the header",
     [](const fs::path& f) {
       WriteRealDatabase(f);
       fs::resize_file(f, 60);
     },
     "database disk image is malformed"},
    {"damaged page",
     [](const fs::path& f) {
       WriteRealDatabase(f);
       std::string bytes = ReadBytes(f);
       for (std::size_t i = 4096 + 8; i < 4096 + 64; ++i) bytes[i] = '\xff';
       WriteBytes(f, bytes);
     },
     "failed its integrity check: *** in database main ***\nOn tree page 2 cell 0: invalid page number -1"},
    {"other schema", [](const fs::path& f) { Exec(f, "CREATE TABLE settings(name TEXT, data BLOB)"); },
     "no such column: value"},
    {"folder in the way", [](const fs::path& f) { fs::create_directory(f); }, "unable to open database file"},
};

TEST_F(SqliteStoreTest, BadFileIsMovedAsideAndANewOneStarted) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    Fresh();
    bad.make(file);
    const bool isFolder = fs::is_directory(file);
    const std::string original = isFolder ? "" : ReadBytes(file);

    LogCapture log;
    auto store = OpenSettingsStore(dir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    const auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"settings file \"" + file.string() + "\" is unusable (" + bad.reason +
                                       "); moved it to \"" + aside[0].string() + "\" and started a new one"});
    EXPECT_EQ(fs::is_directory(aside[0]), isFolder);
    if (!isFolder) {
      EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the bad file changed on its way aside";
    }

    store->SetInt("coin", 9);
    store.reset();
    EXPECT_EQ(OpenFile()->GetInt("coin"), 9);
  }
}

TEST_F(SqliteStoreTest, BadFileNeverOverwritesAnEarlierOneSetAside) {
  for (int round = 0; round < 3; ++round) {
    WriteBytes(file, "not a database " + std::to_string(round));
    LogCapture log;
    OpenSettingsStore(dir);
  }
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (const auto& p : aside) contents.push_back(ReadBytes(p));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"not a database 0", "not a database 1", "not a database 2"}));
}

TEST_F(SqliteStoreTest, StaleJournalTravelsWithTheBadFile) {
  WriteBytes(file, "garbage");
  WriteBytes(fs::path(file.string() + "-wal"), "old journal");
  LogCapture log;
  auto store = OpenSettingsStore(dir);
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), "garbage");
  EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "old journal");
  EXPECT_EQ(OpenFile()->HasKey("anything"), false);
}

TEST_F(SqliteStoreTest, LockedFileIsLeftAloneAndMemoryUsed) {
  Exec(file, "PRAGMA journal_mode=DELETE; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value);"
             "INSERT INTO settings VALUES('coin', 5)");
  const std::string original = ReadBytes(file);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    auto store = OpenSettingsStore(dir, /*busyTimeoutMs=*/20);
    ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"settings file \"" + file.string() +
                                       "\" cannot be opened (database is locked); settings are kept in memory for this run"});
  }
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_TRUE(SetAside().empty());
  EXPECT_TRUE(ReadBytes(file) == original);
  EXPECT_EQ(OpenFile()->GetInt("coin"), 5);
}

TEST_F(SqliteStoreTest, UnwritableFolderFallsBackToMemory) {
  WriteBytes(dir / "plain-file", "x");
  struct Case {
    const char* name;
    fs::path folder;
    const char* why;
    bool needsNonRoot;
  };
  const Case cases[] = {
      {"parent is a file", dir / "plain-file" / "data", "Not a directory", false},
      {"folder is a file", dir / "plain-file", "Not a directory", false},
      {"read-only folder", dir / "readonly", "Permission denied", true},
  };
  fs::create_directory(dir / "readonly");
  fs::permissions(dir / "readonly", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes through 0555
    LogCapture log;
    auto store = OpenSettingsStore(c.folder);
    ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"settings folder \"" + c.folder.string() + "\" cannot be written (" +
                                       c.why + "); settings are kept in memory for this run"});
    store->SetInt("coin", 3);
    EXPECT_EQ(store->GetInt("coin"), 3);
  }
  fs::permissions(dir / "readonly", fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(dir / "plain-file"), "x");
}

TEST_F(SqliteStoreTest, CreatesMissingFolders) {
  auto store = OpenSettingsStore(dir / "a" / "b");
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  EXPECT_TRUE(fs::is_regular_file(dir / "a" / "b" / "settings.db"));
}

TEST_F(SqliteStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kKeys = 200;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = ::fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      ::close(gate[1]);
      char c;
      // Both start writing together once the parent closes the pipe.
      while (::read(gate[0], &c, 1) > 0) {
      }
      Log::SetQuiet(true);
      LogCapture log;
      // Each waits its turn between the other's writes; on a loaded machine, where every write
      // waits on the disk, a turn can take longer than the app's few seconds of patience.
      auto store = OpenSettingsStore(dir, 60000);
      bool ok = dynamic_cast<SqliteStore*>(store.get()) != nullptr;
      for (int i = 0; i < kKeys; ++i) store->SetInt("p" + std::to_string(p) + "_" + std::to_string(i), i);
      ok = ok && log.Lines().empty();
      for (const LogLine& line : log.Lines()) std::fprintf(stderr, "child %d: %s\n", p, line.text.c_str());
      store.reset();
      ::_exit(ok ? 0 : 1);
    }
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child saw an error";
  }
  auto store = OpenFile();
  int found = 0;
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < kKeys; ++i) found += store->GetInt("p" + std::to_string(p) + "_" + std::to_string(i), -1) == i;
  EXPECT_EQ(found, 2 * kKeys);
}

TEST_F(SqliteStoreTest, ThreadsMayShareOneStore) {
  auto store = OpenFile();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&store, t] {
      for (int i = 0; i < 25; ++i) {
        const std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
        store->SetInt(key, i);
        EXPECT_EQ(store->GetInt(key, -1), i);
      }
    });
  for (auto& th : threads) th.join();
  int found = 0;
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 25; ++i) found += store->GetInt("t" + std::to_string(t) + "_" + std::to_string(i), -1) == i;
  EXPECT_EQ(found, 100);
}

// Restores the environment variables it touches.
class EnvGuard {
 public:
  explicit EnvGuard(std::vector<const char*> names) {
    for (const char* n : names) {
      const char* v = std::getenv(n);
      saved_.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  ~EnvGuard() {
    for (const auto& [n, v] : saved_) v ? ::setenv(n, v->c_str(), 1) : ::unsetenv(n);
  }
  static void Set(const char* name, const char* value) { value ? ::setenv(name, value, 1) : ::unsetenv(name); }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DefaultDataDir, FollowsXdgThenHomeThenTemp) {
  EnvGuard guard({"XDG_DATA_HOME", "HOME"});
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/u", "/data/xdg/lighter"},
      {"relative/xdg", "/home/u", "/home/u/.local/share/lighter"},
      {"", "/home/u", "/home/u/.local/share/lighter"},
      {nullptr, "/home/u", "/home/u/.local/share/lighter"},
      {nullptr, nullptr, fs::temp_directory_path() / ("lighter-" + std::to_string(::getuid()))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.string());
    EnvGuard::Set("XDG_DATA_HOME", c.xdg);
    EnvGuard::Set("HOME", c.home);
    EXPECT_EQ(DefaultDataDir(), c.expected);
  }
}

}  // namespace
}  // namespace engine
