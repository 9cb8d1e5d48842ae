// The SQLite settings store and the opening of the app's settings file with its fallbacks.
// Every key and value reaches SQL as a bound parameter; statement texts are constants.
#include "platform/engine/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>

#include "platform/engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

using Value = SqliteStore::Value;
using Values = SqliteStore::Values;

// The write-ahead log is folded into the file once it holds this many pages (a write adds
// two or three), and cut back to kWalSizeLimit bytes when it restarts after growing past it
// (which only a checkpoint held up by another process's reader lets happen). Together they
// keep it near 70 KB instead of SQLite's default of about 4 MB.
constexpr int kWalCheckpointPages = 16;
constexpr int kWalSizeLimit = 128 * 1024;
#ifdef __EMSCRIPTEN__
// In a browser the folder is memory copied to IndexedDB file by file after each write: a
// rollback journal leaves the database whole in one file between copies, and a log would need
// shared memory for its index.
constexpr const char* kSqliteJournalMode = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* kSqliteJournalMode = "PRAGMA journal_mode=WAL";
#endif
// Files set aside in one run before the store stops trusting the disk and keeps to memory.
constexpr int kMaxRecoveries = 3;
// Rows read from a damaged file at most: a settings file holds about a hundred.
constexpr int kMaxRowsRead = 1'000'000;

// Leaves a statement ready for its next use, so no read snapshot outlives the call.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* st) : st_(st) {}
  ~StatementUse() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  void BindText(int index, std::string_view text) {
    // An empty view may have no data; SQLite would store NULL for a null pointer.
    sqlite3_bind_text64(st_, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  void BindValue(int index, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(st_, index, *i);
    if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(st_, index, static_cast<double>(*f));
    if (const std::string* s = std::get_if<std::string>(&value)) BindText(index, *s);
  }

 private:
  sqlite3_stmt* st_;
};

std::string Quoted(const fs::path& p) {
  // Built by appending: g++ 12 warns falsely on "literal" + std::string&& at -O2.
  std::string out(1, '"');
  out += p.native();
  out += '"';
  return out;
}

std::string Count(std::size_t n) { return std::to_string(n) + (n == 1 ? " setting" : " settings"); }

// What SQLite says against a file's contents rather than against a lock, the disk or memory.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs a constant statement; `text` gets the first row's first column. Returns the result code.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const auto* t = sqlite3_column_text(st, 0);
      text = t ? reinterpret_cast<const char*>(t) : "";
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

// A value column as the store wrote it.
Value ColumnValue(sqlite3_stmt* st, int column) {
  switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(st, column);
      return static_cast<int>(
          std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(st, column));
    // SQLite stores a NaN real as NULL, and only a float write can put one there.
    case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
    default: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, column));
      return std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
    }
  }
}

// Every row of the settings table that can be read, walking the table itself rather than the
// key index, which may be the damaged part or disagree with the table. Reads in rowid order
// up to any damage, then backwards from the end to it. A key found twice (an index that
// missed a row lets a write add a second one) keeps its newest row: the highest rowid.
Values ReadEveryRow(sqlite3* db) {
  std::map<std::string, std::pair<sqlite3_int64, Value>, std::less<>> rows;
  int budget = kMaxRowsRead;
  bool ascending = true;
  bool any = false;
  sqlite3_int64 highest = std::numeric_limits<sqlite3_int64>::min();
  for (const char* sql : {"SELECT rowid, key, value FROM settings NOT INDEXED ORDER BY rowid",
                          "SELECT rowid, key, value FROM settings NOT INDEXED ORDER BY rowid DESC"}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) break;  // no table to read
    int rc = SQLITE_ROW;
    while (budget-- > 0 && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      const sqlite3_int64 rowid = sqlite3_column_int64(st, 0);
      if (!ascending && any && rowid <= highest) {
        rc = SQLITE_DONE;  // met the rows the first pass read
        break;
      }
      if (ascending) highest = std::max(highest, rowid);
      any = true;
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      if (!key) continue;
      std::string k(key, static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
      auto it = rows.find(k);
      if (it == rows.end())
        rows.emplace(std::move(k), std::pair{rowid, ColumnValue(st, 2)});
      else if (rowid > it->second.first)
        it->second = {rowid, ColumnValue(st, 2)};
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE || budget <= 0) break;  // read to the end, or had enough
    ascending = false;
  }
  Values out;
  for (auto& [key, row] : rows) out.emplace(key, std::move(row.second));
  return out;
}

// Whether a file can be created in `dir`; SQLite needs that for its journal as well.
std::error_code ProbeWritable(const fs::path& dir) {
  const fs::path probe = dir / (".write-probe-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return {errno, std::generic_category()};
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& file, const char* suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

// Renames `file` (and any journal files beside it, so they stay a pair) to a free name
// ending ".corrupt-<unix time>". Nothing is deleted.
std::optional<fs::path> MoveAside(const fs::path& file, std::error_code& ec) {
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string base = file.string() + ".corrupt-" + std::to_string(now);
  fs::path aside = base;
  std::error_code probe;
  for (int n = 2; fs::exists(fs::symlink_status(aside, probe)); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) return std::nullopt;
  for (const char* suffix : kJournalSuffixes) {
    const fs::path side = WithSuffix(file, suffix);
    if (!fs::exists(fs::symlink_status(side, probe))) continue;
    fs::rename(side, WithSuffix(aside, suffix), probe);
  }
  return aside;
}

// Whether a write-ahead log with something in it lies beside `file`. (A rollback journal
// beside an empty file is a creation cut short, which SQLite itself rolls back to empty.)
bool HasLog(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(WithSuffix(file, "-wal"), ec);
  return !ec && size > 0;
}

// An advisory lock on the data folder, held while a process looks at, sets aside or creates
// the settings file, so two processes starting together never take each other's file in the
// making (empty until its first transaction) for an empty or bad one. Waits at most
// `timeoutMs`, then goes on without it: the lock only narrows a race, it guards no data.
class FolderLock {
 public:
  FolderLock(const fs::path& dir, int timeoutMs) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// A URI that opens `file` with `query` (e.g. "mode=ro"); the path percent-encoded.
std::string FileUri(const fs::path& file, const char* query) {
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  if (ec) absolute = file;
  std::string uri = "file://";
  for (const unsigned char c : absolute.native()) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

// A memory stand-in for a file that cannot be written: it holds `values`, writes answer false.
std::unique_ptr<SettingsStore> StandIn(const Values& values = {}) {
  auto store = std::make_unique<MemoryStore>(/*writesAreSaved=*/false);
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
  }
  return store;
}

std::unique_ptr<SettingsStore> InMemory(const fs::path& dir, const std::string& why) {
  Log::Warning("settings folder " + Quoted(dir) + " cannot be written (" + why +
               "); settings are kept in memory for this run");
  return StandIn();
}

// The settings in a file that cannot be written, read into memory. `head` says why it cannot.
std::unique_ptr<SettingsStore> ReadOnlyCopy(const fs::path& file, const std::string& head) {
  std::string error;
  const auto values = SqliteStore::ReadWithoutWriting(file, error);
  if (!values) {
    Log::Warning(head + ", and " + Quoted(file) + " cannot be read (" + error +
                 "); settings are kept in memory for this run");
    return StandIn();
  }
  Log::Warning(head + "; read the " + Count(values->size()) + " saved in " + Quoted(file) +
               ", and changes are kept in memory for this run");
  return StandIn(*values);
}

std::unique_ptr<SettingsStore> OpenOrFallBack(const fs::path& dataDir, int busyTimeoutMs) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!ec && !fs::is_directory(dataDir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) return InMemory(dataDir, ec.message());

  const FolderLock lock(dataDir, busyTimeoutMs);
  const fs::path file = dataDir / "settings.db";
  const auto status = fs::symlink_status(file, ec);
  // SQLite takes an empty file for a new database; whatever it held is gone, so say so. With
  // a write-ahead log beside it, though, the log may hold the settings: that pair is set aside.
  bool emptyWithLog = false;
  if (fs::is_regular_file(status) && fs::file_size(file, ec) == 0 && !ec) {
    emptyWithLog = HasLog(file);
    if (!emptyWithLog)
      Log::Warning("settings file " + Quoted(file) +
                   " is empty (0 bytes), so any settings saved in it are lost; "
                   "it is used as a new store");
  }

  if (const std::error_code unwritable = ProbeWritable(dataDir)) {
    if (!fs::exists(status)) return InMemory(dataDir, unwritable.message());
    return ReadOnlyCopy(file,
                        "settings folder " + Quoted(dataDir) + " cannot be written (" + unwritable.message() + ")");
  }

  SqliteStore::OpenResult opened;
  if (emptyWithLog) {
    opened.error = "it is empty but has a write-ahead log beside it";
    opened.fileIsBad = true;
  } else {
    opened = SqliteStore::Open(file, busyTimeoutMs);
  }
  if (opened.store) return std::move(opened.store);
  if (opened.readOnly) return ReadOnlyCopy(file, "settings file " + Quoted(file) + " is read-only");

  // Something other than a file in its place is as bad as a damaged file.
  const bool bad = opened.fileIsBad || (fs::exists(status) && !fs::is_regular_file(status));
  if (!bad) {
    Log::Error("settings file " + Quoted(file) + " cannot be opened (" + opened.error +
               "); settings are kept in memory for this run");
    return StandIn();
  }
  const std::string head = "settings file " + Quoted(file) + " is unusable (" + opened.error + ")";
  const std::size_t carried = opened.readable.size();
  const std::string inMemory =
      carried == 0 ? "; settings are kept in memory for this run"
                   : "; the " + Count(carried) + " still readable from it are kept in memory for this run";
  const auto aside = MoveAside(file, ec);
  if (!aside) {
    Log::Error(head + " and could not be moved aside (" + ec.message() + ")" + inMemory);
    return StandIn(opened.readable);
  }
  auto fresh = SqliteStore::Open(file, busyTimeoutMs);
  if (!fresh.store || !fresh.store->WriteAll(opened.readable)) {
    Log::Error(head + "; moved it to " + Quoted(*aside) + " but could not start a new one (" +
               (fresh.store ? "its first write failed" : fresh.error) + ")" + inMemory);
    return StandIn(opened.readable);
  }
  Log::Error(head + "; moved it to " + Quoted(*aside) + " and started a new one" +
             (carried == 0 ? "" : " with the " + Count(carried) + " still readable from it"));
  return std::move(fresh.store);
}

}  // namespace

struct SqliteStore::Connection {
  explicit Connection(sqlite3* handle) : db(handle) {}
  ~Connection() {
    for (sqlite3_stmt* st : {select, upsert, remove, removeAll, keys}) sqlite3_finalize(st);
    sqlite3_close_v2(db);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Whether closing may fold the write-ahead log into the file (and delete it): not while
  // the file is unproven or damaged, so it is set aside as it was found.
  void CheckpointOnClose(bool on) { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr); }

  sqlite3* db;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* keys = nullptr;
};

SqliteStore::OpenResult SqliteStore::Open(const fs::path& file, int busyTimeoutMs) {
  OpenResult result;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    result.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return result;
  }
  auto connection = std::make_unique<Connection>(db);
  connection->CheckpointOnClose(false);
  // Set before the first statement: another process may hold the file for a moment.
  sqlite3_busy_timeout(db, busyTimeoutMs);
  // SQLite opens a file it may not write read-only without a word; writes would all fail.
  if (sqlite3_db_readonly(db, "main") == 1) {
    result.error = "the file is read-only";
    result.readOnly = true;
    return result;
  }
  auto fail = [&](int code) {
    result.error = sqlite3_errmsg(db);
    // Locked, out of memory or an I/O fault say nothing against the file's contents.
    const int primary = code & 0xff;
    result.fileIsBad = IsDamage(code) || primary == SQLITE_ERROR;
    if (result.fileIsBad) result.readable = ReadEveryRow(db);
    return std::move(result);
  };

  // Checked before anything writes, so a bad file is set aside as it was found. This read
  // fails on a file that is not a database or is cut short; the check finds damaged pages
  // and, unlike a quick check, an index that disagrees with its table (which would let a
  // write land in a second row while reads keep finding the first). For a file of a few
  // pages the full check costs about as little as the quick one.
  std::string check;
  if ((rc = QueryText(db, "PRAGMA integrity_check(1)", check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    result.error = "failed its integrity check: " + check;
    result.fileIsBad = true;
    result.readable = ReadEveryRow(db);
    return result;
  }
  if ((rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                         nullptr, nullptr)) != SQLITE_OK)
    return fail(rc);
  // A table of another shape fails here.
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&connection->select, "SELECT value FROM settings WHERE key = ?1"},
      {&connection->upsert,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&connection->remove, "DELETE FROM settings WHERE key = ?1"},
      {&connection->removeAll, "DELETE FROM settings"},
      {&connection->keys, "SELECT key FROM settings"},
  };
  for (const auto& [target, sql] : statements)
    if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr)) != SQLITE_OK)
      return fail(rc);
  std::string mode;
  if ((rc = QueryText(db, kSqliteJournalMode, mode)) != SQLITE_OK) return fail(rc);
  // Durable at commit whatever SQLite was built with; the log kept small (see above).
  const std::string tuning =
      "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=" + std::to_string(kWalCheckpointPages) +
      "; PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimit);
  if ((rc = sqlite3_exec(db, tuning.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  connection->CheckpointOnClose(true);
  result.store.reset(new SqliteStore(file, busyTimeoutMs, std::move(connection)));
  return result;
}

std::optional<SqliteStore::Values> SqliteStore::ReadWithoutWriting(const fs::path& file, std::string& error) {
  // Read-only first, which also reads a write-ahead log left beside the file when SQLite can
  // use or make the log's index; where it cannot, immutable: the main file alone, no locks.
  for (const char* query : {"mode=ro", "immutable=1"}) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string ignored;
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 1000);
    if (rc == SQLITE_OK && QueryText(db, "SELECT count(*) FROM sqlite_schema", ignored) == SQLITE_OK) {
      Values values = ReadEveryRow(db);
      sqlite3_close(db);
      return values;
    }
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
  }
  return std::nullopt;
}

SqliteStore::SqliteStore(fs::path file, int busyTimeoutMs, std::unique_ptr<Connection> connection)
    : file_(std::move(file)), busyTimeoutMs_(busyTimeoutMs), connection_(std::move(connection)) {}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::InMemoryOnly() const {
  std::lock_guard lock(mutex_);
  return !connection_;
}

void SqliteStore::Recover(const std::string& what, const std::string& error) const {
  Values values = ReadEveryRow(connection_->db);
  // This run's unsaved writes are newer than the file.
  for (const auto& [key, value] : unsaved_) {
    if (std::holds_alternative<std::monostate>(value))
      values.erase(key);
    else
      values.insert_or_assign(key, value);
  }
  connection_->CheckpointOnClose(false);
  connection_.reset();
  // Memory holds everything from here on, unless a new file takes it.
  unsaved_ = values;

  const std::string head = "settings file " + Quoted(file_) + " turned out damaged when " + what + " (" + error + ")";
  const std::string inMemory = "; the " + Count(values.size()) + " still readable are kept in memory for this run";
  if (++recoveries_ > kMaxRecoveries) {
    Log::Error(head + ", once too often" + inMemory);
    return;
  }
  const FolderLock lock(file_.parent_path(), busyTimeoutMs_);
  std::error_code ec;
  const auto aside = MoveAside(file_, ec);
  if (!aside) {
    Log::Error(head + " and could not be moved aside (" + ec.message() + ")" + inMemory);
    return;
  }
  OpenResult fresh = Open(file_, busyTimeoutMs_);
  if (!fresh.store || !fresh.store->WriteAll(values)) {
    Log::Error(head + "; moved it to " + Quoted(*aside) + " but could not start a new one (" +
               (fresh.store ? "its first write failed" : fresh.error) + ")" + inMemory);
    return;
  }
  connection_ = std::move(fresh.store->connection_);
  unsaved_.clear();
  Log::Error(head + "; moved it to " + Quoted(*aside) + " and started a new one" +
             (values.empty() ? "" : " with the " + Count(values.size()) + " still readable from it"));
}

SqliteStore::Value SqliteStore::Read(std::string_view key) const {
  std::lock_guard lock(mutex_);
  for (int attempt = 0;; ++attempt) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    if (!connection_) return {};
    sqlite3_stmt* st = connection_->select;
    int rc = 0;
    std::string error;
    {
      StatementUse use(st);
      use.BindText(1, key);
      rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) return ColumnValue(st, 0);
      if (rc == SQLITE_DONE) return {};
      error = sqlite3_errmsg(connection_->db);
    }
    if (IsDamage(rc) && attempt == 0) {
      Recover("reading \"" + std::string(key) + "\"", error);
      continue;
    }
    // Once per store: reads come every frame, and the default answers them all the same.
    if (!readFailureLogged_)
      Log::Error("settings: could not read \"" + std::string(key) + "\" from " + Quoted(file_) + ": " + error +
                 " (further read failures are not logged)");
    readFailureLogged_ = true;
    return {};
  }
}

void SqliteStore::ReportWriteFailure(const std::string& what, const std::string& error) {
  // A slider dragged while the disk is full writes every frame: one line per spell of failures.
  if (writeFailureLogged_) return;
  writeFailureLogged_ = true;
  Log::Error("settings: could not " + what + " in " + Quoted(file_) + ": " + error +
             "; kept in memory for this run (further failures are not logged until a write succeeds)");
}

bool SqliteStore::Write(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  const bool remove = std::holds_alternative<std::monostate>(value);
  const std::string quotedKey = "\"" + std::string(key) + "\"";
  for (int attempt = 0;; ++attempt) {
    if (!connection_) {
      unsaved_.insert_or_assign(std::string(key), std::move(value));
      return false;
    }
    sqlite3_stmt* st = remove ? connection_->remove : connection_->upsert;
    int rc = 0;
    std::string error;
    {
      StatementUse use(st);
      use.BindText(1, key);
      use.BindValue(2, value);
      rc = sqlite3_step(st);
      if (rc != SQLITE_DONE) error = sqlite3_errmsg(connection_->db);
    }
    if (rc == SQLITE_DONE) {
      if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
      writeFailureLogged_ = false;
      return true;
    }
    if (IsDamage(rc) && attempt == 0) {
      Recover((remove ? "deleting " : "saving ") + quotedKey, error);
      continue;
    }
    ReportWriteFailure((remove ? "delete " : "save ") + quotedKey, error);
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    return false;
  }
}

bool SqliteStore::WriteAll(const Values& values) {
  std::lock_guard lock(mutex_);
  if (!connection_) return false;
  sqlite3* db = connection_->db;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = true;
  for (const auto& [key, value] : values) {
    if (std::holds_alternative<std::monostate>(value)) continue;
    StatementUse use(connection_->upsert);
    use.BindText(1, key);
    use.BindValue(2, value);
    if (sqlite3_step(connection_->upsert) != SQLITE_DONE) {
      ok = false;
      break;
    }
  }
  if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool SqliteStore::HasKey(std::string_view key) const { return !std::holds_alternative<std::monostate>(Read(key)); }

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
  const Value v = Read(key);
  const int* i = std::get_if<int>(&v);
  return i ? *i : defaultValue;
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value v = Read(key);
  const float* f = std::get_if<float>(&v);
  return f ? *f : defaultValue;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  Value v = Read(key);
  std::string* s = std::get_if<std::string>(&v);
  return s ? std::move(*s) : std::string(defaultValue);
}

bool SqliteStore::SetInt(std::string_view key, int value) { return Write(key, value); }
bool SqliteStore::SetFloat(std::string_view key, float value) { return Write(key, value); }
bool SqliteStore::SetString(std::string_view key, std::string_view value) { return Write(key, std::string(value)); }
bool SqliteStore::DeleteKey(std::string_view key) { return Write(key, std::monostate{}); }

bool SqliteStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  for (int attempt = 0;; ++attempt) {
    if (!connection_) {
      unsaved_.clear();  // memory holds every value there is
      return false;
    }
    int rc = 0;
    std::string error;
    {
      StatementUse use(connection_->removeAll);
      rc = sqlite3_step(connection_->removeAll);
      if (rc != SQLITE_DONE) error = sqlite3_errmsg(connection_->db);
    }
    if (rc == SQLITE_DONE) {
      unsaved_.clear();
      writeFailureLogged_ = false;
      return true;
    }
    if (IsDamage(rc) && attempt == 0) {
      Recover("deleting all keys", error);
      continue;
    }
    ReportWriteFailure("delete all keys", error);
    break;
  }
  // Hide what the file still holds for the rest of this run.
  for (auto& entry : unsaved_) entry.second = std::monostate{};
  StatementUse use(connection_->keys);
  while (sqlite3_step(connection_->keys) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(connection_->keys, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(connection_->keys, 0));
    unsaved_.insert_or_assign(std::string(k ? k : "", k ? size : 0), std::monostate{});
  }
  return false;
}

std::unique_ptr<SettingsStore> OpenSettingsStore(const fs::path& dataDir, int busyTimeoutMs) {
  try {
    return OpenOrFallBack(dataDir, busyTimeoutMs);
  } catch (const std::exception& e) {
    Log::Error("settings could not be opened in " + Quoted(dataDir) + " (" + e.what() +
               "); settings are kept in memory for this run");
    return StandIn();
  }
}

fs::path DefaultDataDir() {
  // XDG asks that a relative value be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "lighter";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "lighter";
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec || tmp.empty()) tmp = "/tmp";
  // Per user: a shared temp dir may hold another user's folder of the same name.
  return tmp / ("lighter-" + std::to_string(::getuid()));
}

}  // namespace engine
