// The SQLite settings store against real files in a fresh temporary folder per test: round
// trips, bad files set aside, unwritable folders, failed writes and two writing processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "common/TempDir.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/store/SqliteStore.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Exercises the settings store through OpenSettingsStore, which picks a SqliteStore or a
// MemoryStore and logs why, and through SqliteStore::Open, which hands back an error text. The
// fixture gives a test, or each case of a table of damaged files, an empty folder; free helpers
// prepare or damage settings.db there, and raw SQLite connections check the file apart from the
// store. Log lines are mostly compared whole, so their wording is under test too. A store must be
// closed before its file is edited as raw bytes, because recent writes may still sit in the -wal
// file.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed and
// the file closed before the caller goes on.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs constant SQL on its own connection, as another process would.
void Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A fatal assertion leaves only this function, not the test that called it; callers that depend
  // on the result have to check for themselves.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The first column of the first row of constant SQL on its own connection ("" for no row),
// or "error: " and SQLite's message.
std::string Query(const fs::path& file, const std::string& sql, int flags = SQLITE_OPEN_READWRITE) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  std::string out;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  // Each step runs only if the one before succeeded, so rc ends up holding the first failure, or
  // ROW or DONE from the step.
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const auto* t = sqlite3_column_text(st, 0);
    // A NULL column also gives "", the same answer as no row at all.
    out = t ? reinterpret_cast<const char*>(t) : "";
  } else if (rc != SQLITE_DONE) {
    out = std::string("error: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has one. Both
  // calls accept null, so the failure paths need no checks of their own.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Makes a folder or file unwritable while it lives: by its mode bits, or for root, who writes
// through those, by the immutable attribute where the file system and privileges allow it.
class ReadOnly {
 public:
  // Check Ok() before relying on this: as root on a file system without the immutable attribute
  // nothing changes and the path stays writable.
  explicit ReadOnly(fs::path path) : path_(std::move(path)) {
    std::error_code ec;
    if (::geteuid() != 0) {
      fs::permissions(path_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove, ec);
      ok_ = !ec;
    } else {
      ok_ = SetImmutable(true);
    }
  }
  ~ReadOnly() {
    // Undoes only what the constructor managed to do. As a local in a test body this runs before
    // the fixture's TempDir is destroyed, so the folder can be deleted again by then.
    if (!ok_) return;
    std::error_code ec;
    if (::geteuid() != 0)
      fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add, ec);
    else
      SetImmutable(false);
  }
  // A copy would lift the protection when it died, while the first object still counted on it.
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;

  bool Ok() const { return ok_; }
  // What creating a file in the folder fails with.
  static std::string Why() { return std::strerror(::geteuid() != 0 ? EACCES : EPERM); }

 private:
  bool SetImmutable(bool on) {
    // The attribute is set through a descriptor, and opening for reading works for folders as well
    // as files.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Changes one bit of the flags just read, so other attributes stay as they were. The write
    // below is skipped when the read failed, since flags would then be a made-up 0.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }
  fs::path path_;
  bool ok_ = false;
};

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // Starts over in a new empty folder.
  void Fresh() {
    // The new folder exists before the old TempDir is destroyed, and every path is then derived
    // again from it. Stores still open on the old folder keep using the old file, so close them
    // before calling this.
    temp = std::make_unique<TempDir>("store-test");
    dir = temp->Path();
    file = dir / "settings.db";
    ASSERT_FALSE(dir.empty());
  }

  // Opens the file without the recovery and fallback of OpenSettingsStore, so a file that needs
  // either fails the test. Returns null after such a failure.
  std::unique_ptr<SettingsStore> OpenFile() {
    auto opened = SqliteStore::Open(file);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
  }
  // The journal mode recorded in the file, as a fresh connection sees it.
  std::string QueryMode() const {
    // WAL mode is stored in the database file itself, so a connection that never asked for it
    // still reports "wal".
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
      // A journal keeps its suffix after the move, as in "settings.db.corrupt-X-wal", so the
      // prefix alone would count one bad file up to three times.
      const bool journal = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.starts_with("settings.db.corrupt-") && !journal) out.push_back(e.path());
    }
    // Directory order is unspecified; callers with more than one result sort what they read from
    // them.
    return out;
  }

  std::unique_ptr<TempDir> temp;
  fs::path dir;
  fs::path file;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopeningTheFile) {
  // Used both as key and as value. Pasted into SQL text it would end the quoted string and drop
  // the table; it survives only if the store passes it as data.
  const std::string hostile = "x'); DROP TABLE settings; --";
  {
    auto store = OpenSettingsStore(dir);
    // OpenSettingsStore also returns a store when the file cannot be used, so the type has to be
    // checked or the test could pass on memory alone.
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
    // A key has one value of one type: the later string replaces the integer, so the integer read
    // at the end answers its default, -1.
    store->SetString("retyped", "three");
  }
  auto store = OpenFile();
  EXPECT_EQ(store->GetInt("coin"), 1250);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  // Exact comparison is right here: a float widened to SQLite's 8-byte real and narrowed again
  // gives the same bits.
  EXPECT_EQ(store->GetFloat("SpeedMain"), 0.1f);
  EXPECT_EQ(store->GetFloat("huge"), 3.4e38f);
  EXPECT_EQ(store->GetString("name"), "Flint \xd0\x96 \"q\"");
  EXPECT_TRUE(store->HasKey("empty"));
  // An empty string is a stored value, not a missing one, so the default must not appear.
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
  // Reads each key as all three types. Only the stored type gives the value: "i" answers 5 as an
  // integer, but -1.5 as a float and "def" as a string, with no conversion even from 5 to 5.0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(store->GetFloat(c.key, -1.5f), c.asFloat);
    EXPECT_EQ(store->GetString(c.key, "def"), c.asString);
    EXPECT_EQ(store->HasKey(c.key), std::string(c.key) != "missing");
  }
  // SQLite turns a NaN bound as a number into NULL, so the store must keep it recognisable as a
  // float for it to come back.
  store->SetFloat("nan", std::nanf(""));
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_EQ(store->GetInt("nan", -1), -1);
}

TEST_F(SqliteStoreTest, DeletesReachTheFile) {
  {
    auto store = OpenFile();
    for (const char* k : {"a", "b", "c"}) store->SetInt(k, 1);
    store->DeleteKey("b");
    // Deleting a key that does not exist must leave the others alone; "a" and "c" are checked
    // after reopening.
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
    // Written after DeleteAll by the same store, so clearing must remove the rows and leave the
    // table usable.
    store->SetInt("after", 2);
  }
  auto store = OpenFile();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("after"), 2);
}

// Two stores on one file stand for two running copies of the app. Each must ask the file on every
// read: a value cached by b would still be 1, or still be there after the delete.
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

TEST_F(SqliteStoreTest, FailedWriteAnswersFalseIsLoggedOnceAndStaysReadableThisRun) {
  // The short timeout makes each blocked write fail after about 20 ms instead of holding up the
  // test.
  auto opened = SqliteStore::Open(file, /*busyTimeoutMs=*/20);
  ASSERT_TRUE(opened.store) << opened.error;
  SqliteStore& store = *opened.store;
  EXPECT_TRUE(store.SetInt("coin", 1));
  EXPECT_TRUE(store.SetInt("other", 1));

  // Another connection holds the write lock past our busy timeout.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // IMMEDIATE takes the write lock without writing anything. In WAL mode readers are not blocked
  // by it, so only the store's writes fail.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    // Five failures in a row give one line, which names the first key, "coin". The kept changes
    // apply in order: DeleteAll hides both the unsaved coin 2 and the saved other 1, and "late"
    // goes from "x" to deleted to "y".
    EXPECT_FALSE(store.SetInt("coin", 2));
    EXPECT_FALSE(store.DeleteAll());
    EXPECT_FALSE(store.SetString("late", "x"));
    EXPECT_FALSE(store.DeleteKey("late"));
    EXPECT_FALSE(store.SetString("late", "y"));
    // One line for the whole spell of failures.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"settings: could not save \"coin\" in \"" + file.string() +
                                       "\": database is locked; kept in memory for this run (further failures are "
                                       "not logged until a write succeeds)"});
  }
  EXPECT_FALSE(store.HasKey("coin"));
  EXPECT_FALSE(store.HasKey("other"));
  EXPECT_EQ(store.GetString("late"), "y");
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);

  // A later write that lands takes over from the unsaved value.
  {
    LogCapture log;
    EXPECT_TRUE(store.SetInt("coin", 3));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    // Changes the row behind the store's back. Reading 4 shows the value kept in memory was
    // dropped when 3 was saved; otherwise it would hide the file for the rest of the run.
    Exec(file, "UPDATE settings SET value = 4 WHERE key = 'coin'");
    EXPECT_EQ(store.GetInt("coin"), 4);
  }
  // After a success, the next failure is logged again.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The successful write above ended the first spell of failures, so this one is logged afresh.
  LogCapture log;
  EXPECT_FALSE(store.SetFloat("speed", 1.5f));
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(store.GetFloat("speed"), 1.5f);
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
}

TEST_F(SqliteStoreTest, FailingReadsAnswerTheDefaultAndLogOnce) {
  auto store = OpenFile();
  store->SetInt("coin", 5);
  // Removes the table while the store has the file open, so its next read fails with an SQL error
  // that is neither a lock nor a damaged file.
  Exec(file, "DROP TABLE settings");
  LogCapture log;
  EXPECT_EQ(store->GetInt("coin", -1), -1);
  // The second failing read answers false and adds no line of its own.
  EXPECT_FALSE(store->HasKey("coin"));
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"settings: could not read \"coin\" from \"" + file.string() +
                                     "\": no such table: settings (further read failures are not logged)"});
}

// Each case leaves a bad settings.db behind; opening sets it aside and starts afresh.
struct BadFile {
  // Shown by SCOPED_TRACE, so a failure inside the loop says which case it belongs to.
  const char* name;
  std::function<void(const fs::path& file)> make;
  // The text expected in the parentheses of the log line. Parts of it are SQLite's own messages,
  // so they can change with the library.
  const char* reason;
};

void WriteRealDatabase(const fs::path& file) {
  auto opened = SqliteStore::Open(file);
  ASSERT_TRUE(opened.store);
  // 60 values of 300 bytes are 18,000 bytes, more than four pages of 4096, so the cases that cut
  // or damage the file hit real table pages. The store closes on return, which folds its log into
  // the main file.
  for (int i = 0; i < 60; ++i) opened.store->SetString("key" + std::to_string(i), std::string(300, 'v'));
}

const BadFile kBadFiles[] = {
    {"text", [](const fs::path& f) { WriteBytes(f, "SoundEnabled=1\nMusicEnabled=0\n"); }, "file is not a database"},
    {"random bytes",
     [](const fs::path& f) {
       // A fixed seed gives the same bytes on every run, since the standard defines the output of
       // mt19937.
       std::mt19937 rng(7);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(rng());
       WriteBytes(f, bytes);
     },
     "file is not a database"},
    {"truncated",
     [](const fs::path& f) {
       WriteRealDatabase(f);
       // The first pages stay whole, so the file is still recognised as a database, but its header
       // promises more pages than are left.
       fs::resize_file(f, fs::file_size(f) / 2);
     },
     "database disk image is malformed"},
    {"cut inside the header",
     [](const fs::path& f) {
       WriteRealDatabase(f);
       // A database header takes 100 bytes, so 60 keep the opening signature and lose the rest.
       fs::resize_file(f, 60);
     },
     "database disk image is malformed"},
    {"damaged page",
     [](const fs::path& f) {
       WriteRealDatabase(f);
       std::string bytes = ReadBytes(f);
       // Page 2 starts at byte 4096. Its first 8 bytes, which include the page type, are kept and
       // the 56 after them overwritten, so it still looks like a tree page but its pointers lead
       // nowhere.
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
    // A new folder for each case; otherwise files set aside by earlier cases would break the count
    // of one below.
    Fresh();
    bad.make(file);
    const bool isFolder = fs::is_directory(file);
    // Taken before opening, which moves the file. A folder has no bytes to read, so only its kind
    // is compared later.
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
      // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
      EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the bad file changed on its way aside";
    }

    store->SetInt("coin", 9);
    // Closes the store first, so the value below can only come from the new file.
    store.reset();
    EXPECT_EQ(OpenFile()->GetInt("coin"), 9);
  }
}

TEST_F(SqliteStoreTest, BadFileNeverOverwritesAnEarlierOneSetAside) {
  for (int round = 0; round < 3; ++round) {
    // From the second round on this overwrites the new database that the previous round started,
    // so every round presents a bad file of its own.
    WriteBytes(file, "not a database " + std::to_string(round));
    LogCapture log;
    // The returned store is dropped at once, which closes the file before the next round writes
    // over it.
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
  // SQLite finds a log by the database's name plus "-wal". Left behind, this one would be taken
  // for the log of the new settings.db; moved under the matching name, it stays with the file it
  // belongs to.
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
  // Rollback journal mode matters: there an exclusive lock shuts out readers too, while in WAL
  // mode readers could still get in and the file would not look locked.
  Exec(file,
       "PRAGMA journal_mode=DELETE; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value);"
       "INSERT INTO settings VALUES('coin', 5)");
  const std::string original = ReadBytes(file);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    auto store = OpenSettingsStore(dir, /*busyTimeoutMs=*/20);
    ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"settings file \"" + file.string() +
                                 "\" cannot be opened (database is locked); settings are kept in memory for this run"});
  }
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // A lock says nothing about damage, so the file must stay in place, byte for byte as it was, and
  // open normally once the lock is gone.
  EXPECT_TRUE(SetAside().empty());
  EXPECT_TRUE(ReadBytes(file) == original);
  EXPECT_EQ(OpenFile()->GetInt("coin"), 5);
}

TEST_F(SqliteStoreTest, UnwritableFolderFallsBackToMemory) {
  // A plain file where a folder is needed fails for root as well, so two of the cases run whatever
  // the privileges.
  WriteBytes(dir / "plain-file", "x");
  fs::create_directory(dir / "readonly");
  ReadOnly readOnly(dir / "readonly");
  struct Case {
    const char* name;
    fs::path folder;
    std::string why;
    // False for the read-only case when ReadOnly could not protect the folder.
    bool runs;
  };
  const Case cases[] = {
      {"parent is a file", dir / "plain-file" / "data", "Not a directory", true},
      {"folder is a file", dir / "plain-file", "Not a directory", true},
      {"read-only folder", dir / "readonly", ReadOnly::Why(), readOnly.Ok()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.runs) continue;  // no way to make a folder read-only here
    LogCapture log;
    auto store = OpenSettingsStore(c.folder);
    ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"settings folder \"" + c.folder.string() + "\" cannot be written (" + c.why +
                                       "); settings are kept in memory for this run"});
    // False means "not on disk", not "refused": the value is readable on the next line.
    EXPECT_FALSE(store->SetInt("coin", 3)) << "a write kept in memory only answers false";
    EXPECT_EQ(store->GetInt("coin"), 3);
  }
  EXPECT_EQ(ReadBytes(dir / "plain-file"), "x");
}

TEST_F(SqliteStoreTest, CreatesMissingFolders) {
  auto store = OpenSettingsStore(dir / "a" / "b");
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  EXPECT_TRUE(fs::is_regular_file(dir / "a" / "b" / "settings.db"));
}

TEST_F(SqliteStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kKeys = 200;
  // Used as a starting gun: nothing is ever written to it, and closing its last write end releases
  // both readers at once.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = ::fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      ::close(gate[1]);
      // The child had to close its own write end first, or read would never report the end of the
      // pipe and both would wait for ever.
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
      // Counts any line at any level as a failure, so a write that could not be saved shows up
      // here although SetInt's answer is not looked at.
      ok = ok && log.Lines().empty();
      // Sent to stderr because the captured log lives in the child's memory and is lost when it
      // exits.
      for (const LogLine& line : log.Lines()) std::fprintf(stderr, "child %d: %s\n", p, line.text.c_str());
      // Closed by hand because _exit runs no destructors. _exit is used so that the child does not
      // carry on with the remaining tests or destroy the fixture's temporary folder, which it
      // shares with its parent.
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
  // The default -1 equals no expected i, so a lost key adds 0 and a correct one adds 1. The two
  // processes use separate prefixes, so 2 * 200 = 400 keys must all be there.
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
      // Each thread reads back its own key right after writing it, while the others write through
      // the same connection. t is captured by value, since the loop variable changes as soon as
      // the thread has started.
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

// A sound store as the app leaves it (closed, so everything is in the main file): "key0" to
// "key19" holding 0 to 19, a float, a string, and "coin" holding 5 (row 23).
constexpr std::size_t kSoundSettings = 23;

void WriteSoundStore(const fs::path& file) {
  auto opened = SqliteStore::Open(file);
  ASSERT_TRUE(opened.store) << opened.error;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(opened.store->SetInt("key" + std::to_string(i), i));
  ASSERT_TRUE(opened.store->SetFloat("SpeedMain", 0.25f));
  ASSERT_TRUE(opened.store->SetString("name", "Flint"));
  // Written last, so it gets row 23. The damage cases expect messages that name rows 23 and 24;
  // adding or reordering writes here changes those numbers.
  ASSERT_TRUE(opened.store->SetInt("coin", 5));
}

// What WriteSoundStore wrote, "coin" aside.
void ExpectSoundSettings(const SettingsStore& store) {
  // The default -1 tells a missing "key0" from one that holds 0.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(store.GetInt("key" + std::to_string(i), -1), i) << "key" << i;
  EXPECT_EQ(store.GetFloat("SpeedMain"), 0.25f);
  EXPECT_EQ(store.GetString("name"), "Flint");
}

// SQLite's default page size, which the store's files are expected to have; page n starts at byte
// (n - 1) * 4096.
constexpr std::size_t kPageSize = 4096;

std::string IndexRootPage(const fs::path& file) {
  // SQLite creates this index itself for the text primary key and names it after the table. The
  // answer is a page number as text, which can go straight into SQL or into FindInPage.
  return Query(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_settings_1'");
}

// Where `needle` starts inside page `page` (counted from 1) of `bytes`; npos when it is not there.
std::size_t FindInPage(const std::string& bytes, const std::string& page, std::string_view needle) {
  const std::size_t start = (std::stoul(page) - 1) * kPageSize;
  const std::size_t at = bytes.find(needle, start);
  // The search runs on to the end of the file, so a hit must also end inside the page. Page 3
  // covers bytes 8192 to 12287: a 4-byte match at 12284 ends at 12288 and counts, one at 12285
  // does not.
  return at != std::string::npos && at + needle.size() <= start + kPageSize ? at : std::string::npos;
}

// Damage that PRAGMA quick_check lets through, each made byte for byte the same every time.
struct SubtleDamage {
  const char* name;
  // An assertion that fails in here leaves only the function, so the caller has to test
  // HasFatalFailure.
  std::function<void(const fs::path& file)> make;
  std::string reason;  // in the log line
  // Not always the 5 first written: where the table holds two rows for "coin", the later row's 6
  // wins.
  int coin;            // what the new store holds for "coin"
};

const SubtleDamage kSubtleDamage[] = {
    // Every lookup by key stumbles on the record and reports the file corrupt: reads answer
    // the default and writes fail, on every start.
    {"key index record unreadable",
     [](const fs::path& f) {
       WriteSoundStore(f);
       std::string bytes = ReadBytes(f);
       const std::size_t at = FindInPage(bytes, IndexRootPage(f), "coin");
       ASSERT_NE(at, std::string::npos);
       // The index record: header of 3 bytes (its length, then text of 4 and a 1-byte rowid).
       ASSERT_EQ(bytes.substr(at - 3, 3), std::string("\x03\x15\x01", 3));
       // 0x7f claims a header of 127 bytes, where the whole record has 3 + 4 + 1 = 8.
       bytes[at - 3] = '\x7f';  // a header running past the record
       WriteBytes(f, bytes);
     },
     "database disk image is malformed", 5},
    // The index lost track of a row while the table gained a second "coin": reads find the old
    // value, and a write lands on it again while the newer row stays behind.
    {"key index missing a duplicate row",
     [](const fs::path& f) {
       WriteSoundStore(f);
       // Noted first, because the entry that holds the page number is deleted next and has to be
       // put back with the same one.
       const std::string index = IndexRootPage(f);
       // Editing the schema table directly leaves the index pages untouched. Each Exec opens a new
       // connection, so the next one reads the changed schema and sees a table with no key and no
       // index.
       Exec(f,
            "PRAGMA writable_schema=ON;"
            "UPDATE sqlite_schema SET sql = 'CREATE TABLE settings(key TEXT NOT NULL, value)' "
            "WHERE name = 'settings';"
            "DELETE FROM sqlite_schema WHERE name = 'sqlite_autoindex_settings_1'");
       // With no unique key known, a second "coin" is accepted as row 24, and the index pages
       // never hear of it.
       Exec(f, "INSERT INTO settings VALUES('coin', 6)");
       Exec(f,
            "PRAGMA writable_schema=ON;"
            "UPDATE sqlite_schema SET sql = 'CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value)' "
            "WHERE name = 'settings';"
            "INSERT INTO sqlite_schema VALUES('index', 'sqlite_autoindex_settings_1', 'settings', " +
                index + ", NULL)");
       // The two queries confirm the damage: a lookup through the index finds just the old 5,
       // while a scan of the table counts both rows.
       ASSERT_EQ(Query(f, "SELECT value FROM settings WHERE key = 'coin'"), "5");
       ASSERT_EQ(Query(f, "SELECT count(*) FROM settings NOT INDEXED WHERE key = 'coin'"), "2");
     },
     "failed its integrity check: row 24 missing from index sqlite_autoindex_settings_1", 6},
    // The index names the row by another key: reads answer the default, and each write adds a
    // row that the next start cannot tell from the first.
    {"key index entry renamed",
     [](const fs::path& f) {
       WriteSoundStore(f);
       std::string bytes = ReadBytes(f);
       const std::size_t at = FindInPage(bytes, IndexRootPage(f), "coin");
       ASSERT_NE(at, std::string::npos);
       // Turns "coin" into "coim" in the index only. That still sorts between "SpeedMain" and
       // "key0", so the index stays in order and only a comparison with the table shows the
       // difference.
       bytes[at + 3] = 'm';
       WriteBytes(f, bytes);
       ASSERT_EQ(Query(f, "SELECT count(*) FROM settings WHERE key = 'coin'"), "0");
     },
     "failed its integrity check: row 23 missing from index sqlite_autoindex_settings_1", 5},
};

TEST_F(SqliteStoreTest, DamageTheQuickCheckMissesIsSetAsideAndItsSettingsCarriedOver) {
  for (const SubtleDamage& damage : kSubtleDamage) {
    SCOPED_TRACE(damage.name);
    Fresh();
    damage.make(file);
    // Without this a fixture that failed halfway would go on and be tested as if it were the
    // intended damage.
    if (HasFatalFailure()) return;
    // If the quick check caught the damage, the case would no longer show that the store looks
    // deeper than that.
    ASSERT_EQ(Query(file, "PRAGMA quick_check(1)"), "ok") << "the fixture should pass the quick check";
    const std::string original = ReadBytes(file);

    LogCapture log;
    auto store = OpenSettingsStore(dir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    const auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the bad file changed on its way aside";
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"settings file \"" + file.string() + "\" is unusable (" + damage.reason +
                                       "); moved it to \"" + aside[0].string() +
                                       "\" and started a new one with the 23 settings still readable from it"});
    ExpectSoundSettings(*store);
    EXPECT_EQ(store->GetInt("coin"), damage.coin);

    EXPECT_TRUE(store->SetInt("coin", 9));
    store.reset();
    EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
    // NOT INDEXED counts the rows of the table itself. Still 23 after saving "coin" means the
    // write replaced its row instead of adding one.
    EXPECT_EQ(Query(file, "SELECT count(*) FROM settings NOT INDEXED"), std::to_string(kSoundSettings));
    EXPECT_EQ(OpenFile()->GetInt("coin"), 9);
  }
}

TEST_F(SqliteStoreTest, RowsAroundADamagedPageAreCarriedOver) {
  WriteRealDatabase(file);  // key0 to key59, 300 bytes each: several table pages
  std::string bytes = ReadBytes(file);
  // The table leaf (page type 13) holding key30, in the middle.
  std::size_t page = 0;
  // p counts from 0 while FindInPage counts from 1, hence p + 1. Page 1 is skipped because it
  // opens with the file header instead of a page type. The type test is needed because "key30"
  // also stands in the key index.
  for (std::size_t p = 1; p * kPageSize < bytes.size() && page == 0; ++p)
    if (bytes[p * kPageSize] == '\x0d' && FindInPage(bytes, std::to_string(p + 1), "key30") != std::string::npos)
      page = p;
  // 0 can mean "not found" because the search never looks at page 1.
  ASSERT_NE(page, 0u);
  bytes[page * kPageSize] = '\x00';  // no page type at all
  WriteBytes(file, bytes);

  LogCapture log;
  auto store = OpenSettingsStore(dir);
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  ASSERT_EQ(SetAside().size(), 1u);
  const std::vector<std::string> errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("still readable from it"), std::string::npos) << errors[0];
  // The pages before and after the damaged one are read; its own rows are lost.
  int carried = 0;
  // A lost key answers "", which never equals 300 times 'v', so this counts only values that came
  // through whole.
  for (int i = 0; i < 60; ++i) carried += store->GetString("key" + std::to_string(i)) == std::string(300, 'v');
  EXPECT_EQ(store->GetString("key0"), std::string(300, 'v'));
  EXPECT_EQ(store->GetString("key59"), std::string(300, 'v'));
  EXPECT_FALSE(store->HasKey("key30"));
  EXPECT_GT(carried, 30);
  EXPECT_LT(carried, 60);
  // The number in the log must be what was really carried over, however many rows the damaged page
  // held.
  EXPECT_NE(errors[0].find("with the " + std::to_string(carried) + " settings still"), std::string::npos) << errors[0];
}

// Points the key index at the table's own pages behind the back of a store that has the file
// open, as damage arriving during a run: every statement that looks a key up finds the file
// corrupt.
void BreakIndexUnderneath(const fs::path& file) {
  const std::string table = Query(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'settings'");
  // Must be read before the edit, so that it can be raised by one afterwards.
  const int version = std::stoi(Query(file, "PRAGMA schema_version"));
  // An open connection works from its own copy of the schema and reloads it only when the version
  // number changes. Without the raised version the store would go on using the old, correct root
  // page and notice nothing.
  Exec(file, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET rootpage = " + table +
                 " WHERE name = 'sqlite_autoindex_settings_1'; PRAGMA schema_version = " + std::to_string(version + 1));
}

TEST_F(SqliteStoreTest, DamageFoundByAReadOrWriteSetsTheFileAsideAndKeepsTheSettings) {
  struct Case {
    const char* name;
    // Checks the answer of the very call that meets the damage: the caller gets the right value,
    // or true for a change that was saved, with the repair done inside the call.
    std::function<void(SettingsStore&)> act;  // on the store that finds the damage
    const char* when;
    // -1 for the delete case, where the key is gone and the read answers its default.
    int coin;  // afterwards, in the new file
  };
  const Case cases[] = {
      {"read", [](SettingsStore& s) { EXPECT_EQ(s.GetInt("coin"), 5); }, "reading \"coin\"", 5},
      {"write", [](SettingsStore& s) { EXPECT_TRUE(s.SetInt("coin", 6)); }, "saving \"coin\"", 6},
      {"delete", [](SettingsStore& s) { EXPECT_TRUE(s.DeleteKey("coin")); }, "deleting \"coin\"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    WriteSoundStore(file);
    auto store = OpenSettingsStore(dir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    // Only after the store is open; done earlier, opening would find the damage and the call under
    // test would meet a file already replaced.
    BreakIndexUnderneath(file);

    LogCapture log;
    c.act(*store);
    const auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    // All three cases report 23 settings, the delete too: "coin" is carried over with the rest and
    // removed afterwards from the new file.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"settings file \"" + file.string() + "\" turned out damaged when " + c.when +
                                       " (database disk image is malformed); moved it to \"" + aside[0].string() +
                                       "\" and started a new one with the 23 settings still readable from it"});
    // Opened read-only so that looking does not change the file set aside. The message shows the
    // damage moved with it: table and index both claim page 2.
    EXPECT_EQ(Query(aside[0], "PRAGMA quick_check(1)", SQLITE_OPEN_READONLY),
              "*** in database main ***\n2nd reference to page 2");
    ExpectSoundSettings(*store);
    EXPECT_EQ(store->GetInt("coin", -1), c.coin);
    EXPECT_TRUE(store->SetString("after", "x"));
    store.reset();

    EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
    // Reads again through a new store, since the checks above could also be met from memory.
    auto reopened = OpenFile();
    ExpectSoundSettings(*reopened);
    EXPECT_EQ(reopened->GetInt("coin", -1), c.coin);
    EXPECT_EQ(reopened->GetString("after"), "x");
  }
}

TEST_F(SqliteStoreTest, DamageOverAndOverKeepsSettingsInMemoryAndWritesSayTheyWereNotSaved) {
  WriteSoundStore(file);
  auto store = OpenSettingsStore(dir);
  // Borrowed from store, which keeps ownership; used to ask InMemoryOnly.
  auto* sqlite = dynamic_cast<SqliteStore*>(store.get());
  ASSERT_NE(sqlite, nullptr);
  {
    LogCapture log;
    // Three repairs in one run succeed, each with a new file, a true answer and one log line. The
    // fourth damage makes the store give up on the file.
    for (int round = 0; round < 3; ++round) {
      BreakIndexUnderneath(file);
      EXPECT_TRUE(store->SetInt("coin", 10 + round));
    }
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 3u);
  }
  BreakIndexUnderneath(file);
  LogCapture log;
  // False because the value no longer reaches a file, although it is kept and read back as 20
  // below.
  EXPECT_FALSE(store->SetInt("coin", 20));
  EXPECT_TRUE(sqlite->InMemoryOnly());
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"settings file \"" + file.string() +
                                     "\" turned out damaged when saving \"coin\" (database disk image is malformed), "
                                     "once too often; the 23 settings still readable are kept in memory for this run"});
  ExpectSoundSettings(*store);
  EXPECT_EQ(store->GetInt("coin"), 20);
  // After the switch every change still takes effect in memory, deletes included, and each answers
  // false because none is saved.
  EXPECT_FALSE(store->SetString("new", "n"));
  EXPECT_EQ(store->GetString("new"), "n");
  EXPECT_FALSE(store->DeleteKey("key7"));
  EXPECT_FALSE(store->HasKey("key7"));
  EXPECT_FALSE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("key8"));
  EXPECT_EQ(log.Lines().size(), 1u) << "memory-only writes are not logged one by one";
  // Three files for the three repairs; the file damaged the fourth time is not set aside.
  EXPECT_EQ(SetAside().size(), 3u);
}

TEST_F(SqliteStoreTest, EmptyFileIsUsedAsANewStoreWithAWarning) {
  WriteBytes(file, "");
  LogCapture log;
  auto store = OpenSettingsStore(dir);
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  // SQLite takes a file of 0 bytes for a new database and reports no error, so without this
  // warning the loss of earlier settings would go unnoticed.
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"settings file \"" + file.string() +
                                     "\" is empty (0 bytes), so any settings saved in it are lost; it is used as a new "
                                     "store"});
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  EXPECT_TRUE(SetAside().empty());
  EXPECT_TRUE(store->SetInt("coin", 4));
  store.reset();
  EXPECT_EQ(OpenFile()->GetInt("coin"), 4);
}

TEST_F(SqliteStoreTest, EmptyFileWithALogBesideItIsSetAsideWithIt) {
  WriteBytes(file, "");
  // The log is what separates this case from the plain empty file: the settings may be in it, so
  // the pair is kept together instead of being used as a new store.
  WriteBytes(fs::path(file.string() + "-wal"), "a journal that may hold the settings");
  LogCapture log;
  auto store = OpenSettingsStore(dir);
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"settings file \"" + file.string() +
                                     "\" is unusable (it is empty but has a write-ahead log beside it); "
                                     "moved it to \"" +
                                     aside[0].string() + "\" and started a new one"});
  EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "a journal that may hold the settings");
  EXPECT_TRUE(store->SetInt("coin", 4));
}

// The files in the data folder.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  // Sorted because directory order is unspecified and callers compare the whole list.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(SqliteStoreTest, ReadOnlyFolderStillGivesItsSettings) {
  WriteSoundStore(file);
  const std::string original = ReadBytes(file);
  // After the store is written and its bytes are read, because from here on nothing can be created
  // in the folder.
  ReadOnly readOnly(dir);
  if (!readOnly.Ok()) GTEST_SKIP() << "no way to make a folder read-only here";

  LogCapture log;
  auto store = OpenSettingsStore(dir);
  // A memory store, but one filled from the file: reads give the saved settings and only changes
  // are lost at the end.
  ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"settings folder \"" + dir.string() + "\" cannot be written (" + ReadOnly::Why() +
                                     "); read the 23 settings saved in \"" + file.string() +
                                     "\", and changes are kept in memory for this run"});
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  ExpectSoundSettings(*store);
  EXPECT_EQ(store->GetInt("coin"), 5);
  EXPECT_FALSE(store->SetInt("coin", 7)) << "a change that cannot be saved says so";
  EXPECT_EQ(store->GetInt("coin"), 7);
  EXPECT_TRUE(ReadBytes(file) == original);
  // Reading a WAL database normally creates -wal and -shm files beside it; none may be left here.
  EXPECT_EQ(Names(dir), std::vector<std::string>{"settings.db"});
}

TEST_F(SqliteStoreTest, ReadOnlyFolderGivesTheSettingsStillInTheLog) {
  WriteSoundStore(file);
  {
    // As a crash leaves it: the last writes only in the write-ahead log beside the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A normal close of the last connection folds the log into the main file and deletes it; this
    // switch leaves both as a crash would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE settings SET value = 77 WHERE key = 'coin'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Makes sure the fixture worked: with the log already folded in, the test would pass without
  // reading it.
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
  ReadOnly readOnly(dir);
  if (!readOnly.Ok()) GTEST_SKIP() << "no way to make a folder read-only here";
  LogCapture log;
  auto store = OpenSettingsStore(dir);
  ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  ExpectSoundSettings(*store);
  // The main file still says 5, so 77 can only come from the log.
  EXPECT_EQ(store->GetInt("coin"), 77);
}

TEST_F(SqliteStoreTest, ReadOnlyFileStillGivesItsSettings) {
  WriteSoundStore(file);
  const std::string original = ReadBytes(file);
  // Protects the file and not its folder, so the folder passes as writable and the store has to
  // notice the file by itself, with a different warning.
  ReadOnly readOnly(file);
  if (!readOnly.Ok()) GTEST_SKIP() << "no way to make a file read-only here";

  LogCapture log;
  auto store = OpenSettingsStore(dir);
  ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"settings file \"" + file.string() +
                                     "\" is read-only; read the 23 settings saved in \"" + file.string() +
                                     "\", and changes are kept in memory for this run"});
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  ExpectSoundSettings(*store);
  EXPECT_FALSE(store->SetInt("coin", 7));
  EXPECT_EQ(store->GetInt("coin"), 7);
  EXPECT_TRUE(ReadBytes(file) == original);
  // Being read-only is not damage, so the file keeps its name even though the folder would allow a
  // move.
  EXPECT_TRUE(SetAside().empty());
}

TEST_F(SqliteStoreTest, WriteAheadLogStaysSmall) {
  auto store = OpenFile();
  for (int i = 0; i < 60; ++i) store->SetInt("0_0_" + std::to_string(i), i & 1);
  const fs::path wal = file.string() + "-wal";
  std::uintmax_t largest = 0;
  // A slider dragged for a few seconds, with a coin count going up: SQLite's default lets the
  // log reach about 4 MB by now.
  for (int i = 0; i < 300; ++i) {
    // Odd rounds move the slider and even ones the coin count, each a write of its own, giving 300
    // writes.
    ASSERT_TRUE(i % 2 ? store->SetFloat("gallerySlider", static_cast<float>(i)) : store->SetInt("coin", i));
    // Measured after every write, because the largest size is what counts, not the size at the
    // end.
    largest = std::max(largest, fs::file_size(wal));
  }
  // 100 KiB has room for about 24 logged pages: each takes 4096 bytes plus a 24-byte header.
  EXPECT_LE(largest, 100u * 1024) << "the write-ahead log grew to " << largest << " bytes";
  store.reset();
  EXPECT_FALSE(fs::exists(wal)) << "the last connection to close folds the log in and removes it";
}

// Kills and reaps a child on the way out of a test, whatever happened.
struct ChildGuard {
  pid_t pid = -1;
  ~ChildGuard() {
    // Skips -1, which means no child, and 0, which is what fork gives the child itself. Passed to
    // kill, those values would signal every process allowed or the whole process group.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

TEST_F(SqliteStoreTest, WriterKilledAtRandomMomentsLosesNoCompletedWrite) {
  // Different moments on each run; the trace prints the seed, so the pauses of a failed run can be
  // drawn again, though the writer's own timing still varies.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pauseUs(0, 30000);
  int next = 0;  // where the next writer starts counting
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // A fatal assertion returns from the test early; the guard then ends the writer, which would
    // otherwise go on using the folder.
    ChildGuard child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
      ::close(report[0]);
      Log::SetQuiet(true);
      auto opened = SqliteStore::Open(file);
      // Each failing step has its own exit code, 3 to 5, which shows in the status printed when
      // the writer stops by itself.
      if (!opened.store) ::_exit(3);
      for (int i = next; i < next + 1000000; ++i) {
        // Values of changing sizes, some past a page, so rows move, pages split and merge and
        // checkpoints come at changing points.
        const bool ok = opened.store->SetString("filler" + std::to_string(i % 5),
                                                std::string(static_cast<std::size_t>(i * 37 % 6000), 'x')) &&
                        opened.store->SetInt("counter", i);
        // The counter is written only after its filler succeeded, so a reported i stands for two
        // completed writes.
        if (!ok) ::_exit(4);
        // Reported once SetInt has returned: a completed write.
        if (::write(report[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(5);
      }
      ::_exit(0);
    }
    ::close(report[1]);
    // So the kill lands among the writes rather than in the opening, wait for the first.
    pollfd ready{report[0], POLLIN, 0};
    // Gives up after 10 seconds, so a writer that hangs while opening fails the test instead of
    // blocking it.
    ASSERT_EQ(::poll(&ready, 1, 10000), 1) << "the writer reported nothing";
    std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
    ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    // The child is reaped, so the guard must forget its number: the system may give it to another
    // process.
    child.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;
    // Everything it reported: the pipe's write end closed when it died.
    std::string reported;
    char buffer[4096];
    // Ends when read returns 0, which needs the parent's own write end closed as well, as was done
    // right after the fork.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
      reported.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    ASSERT_GE(reported.size(), sizeof(int));
    int last = 0;
    // Finds the last whole number: 20 bytes hold five of 4 bytes each, and the last starts at byte
    // 16. memcpy avoids reading an int from an address that may not be aligned.
    std::memcpy(&last, reported.data() + (reported.size() / sizeof last - 1) * sizeof last, sizeof last);

    // The files as the killed writer left them are sound (read without changing them)...
    EXPECT_EQ(Query(file, "PRAGMA integrity_check", SQLITE_OPEN_READONLY), "ok");
    // ...and the app opens them without a word and finds the last completed write, or the
    // one after it, which can complete before its report is sent.
    LogCapture log;
    auto store = OpenSettingsStore(dir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    const int stored = store->GetInt("counter", -1);
    // With 41 as the last report, 41 and 42 are both right; 40 would mean a completed write was
    // lost.
    EXPECT_TRUE(stored == last || stored == last + 1) << "reported " << last << ", read back " << stored;
    EXPECT_TRUE(log.Lines().empty());
    // Counting goes on from what was found, so a value from an earlier round cannot pass for one
    // written in the next.
    next = stored + 1;
  }
  // Checked after all the rounds: no kill may make a sound file look damaged.
  EXPECT_TRUE(SetAside().empty());
}

// Restores the environment variables it touches.
class EnvGuard {
 public:
  explicit EnvGuard(std::vector<const char*> names) {
    for (const char* n : names) {
      const char* v = std::getenv(n);
      // Keeps "not set" apart from "set to an empty string", and copies the text, because later
      // changes to the environment may invalidate getenv's pointer. The names are kept as
      // pointers, so they must outlive the guard, as string literals do.
      saved_.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  ~EnvGuard() {
    for (const auto& [n, v] : saved_) v ? ::setenv(n, v->c_str(), 1) : ::unsetenv(n);
  }
  // Null removes the variable, so a table can express "not set" as well as an empty value.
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
  // XDG_DATA_HOME counts only when it is an absolute path: "relative/xdg" and "" both fall through
  // to HOME, as does an unset one. With neither variable the folder goes under the temporary
  // directory, with the user id in its name so that users sharing that directory get separate
  // ones.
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
