// The SQLite settings store and the opening of the app's settings file with its fallbacks.
// Every key and value reaches SQL as a bound parameter; statement texts are constants.
#include "platform/engine/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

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

// Whether a file can be created in `dir`; SQLite needs that for its journal as well.
std::error_code ProbeWritable(const fs::path& dir) {
  const fs::path probe = dir / (".write-probe-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return {errno, std::generic_category()};
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

// Renames `file` (and any journal files beside it, so they stay a pair) to a free name
// ending ".corrupt-<unix time>". Nothing is deleted.
std::optional<fs::path> MoveAside(const fs::path& file, std::error_code& ec) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string base = file.string() + ".corrupt-" + std::to_string(now);
  fs::path aside = base;
  std::error_code probe;
  for (int n = 2; fs::exists(fs::symlink_status(aside, probe)); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) return std::nullopt;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = file;
    side += suffix;
    if (!fs::exists(fs::symlink_status(side, probe))) continue;
    fs::path sideAside = aside;
    sideAside += suffix;
    fs::rename(side, sideAside, probe);
  }
  return aside;
}

std::unique_ptr<SettingsStore> InMemory(const fs::path& dir, const std::string& why) {
  Log::Warning("settings folder " + Quoted(dir) + " cannot be written (" + why +
               "); settings are kept in memory for this run");
  return std::make_unique<MemoryStore>();
}

std::unique_ptr<SettingsStore> OpenOrFallBack(const fs::path& dataDir, int busyTimeoutMs) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!ec && !fs::is_directory(dataDir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
  if (!ec) ec = ProbeWritable(dataDir);
  if (ec) return InMemory(dataDir, ec.message());

  const fs::path file = dataDir / "settings.db";
  auto opened = SqliteStore::Open(file, busyTimeoutMs);
  if (opened.store) return std::move(opened.store);

  // Something other than a file in its place is as bad as a damaged file.
  const auto status = fs::symlink_status(file, ec);
  const bool bad = opened.fileIsBad || (fs::exists(status) && !fs::is_regular_file(status));
  if (!bad) {
    Log::Error("settings file " + Quoted(file) + " cannot be opened (" + opened.error +
               "); settings are kept in memory for this run");
    return std::make_unique<MemoryStore>();
  }
  const auto aside = MoveAside(file, ec);
  if (!aside) {
    Log::Error("settings file " + Quoted(file) + " is unusable (" + opened.error +
               ") and could not be moved aside (" + ec.message() + "); settings are kept in memory for this run");
    return std::make_unique<MemoryStore>();
  }
  Log::Error("settings file " + Quoted(file) + " is unusable (" + opened.error + "); moved it to " +
             Quoted(*aside) + " and started a new one");
  auto fresh = SqliteStore::Open(file, busyTimeoutMs);
  if (fresh.store) return std::move(fresh.store);
  return InMemory(dataDir, fresh.error);
}

}  // namespace

SqliteStore::OpenResult SqliteStore::Open(const fs::path& file, int busyTimeoutMs) {
  OpenResult result;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    result.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return result;
  }
  // Until the file proves sound, closing must not fold a journal into it or delete one.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Set before the first statement: another process may hold the file for a moment.
  sqlite3_busy_timeout(db, busyTimeoutMs);
  std::unique_ptr<SqliteStore> store(new SqliteStore(file, db));
  auto fail = [&](int code) {
    result.error = sqlite3_errmsg(db);
    // Locked, out of memory or an I/O fault say nothing against the file's contents.
    const int primary = code & 0xff;
    result.fileIsBad = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
    return std::move(result);
  };

  // Checked before anything writes, so a bad file is set aside as it was found. This read
  // fails on a file that is not a database or is cut short; the check finds damaged pages.
  std::string check;
  if ((rc = QueryText(db, "PRAGMA quick_check(1)", check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    result.error = "failed its integrity check: " + check;
    result.fileIsBad = true;
    return result;
  }
  if ((rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value)",
                         nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc);
  // A table of another shape fails here.
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&store->select_, "SELECT value FROM settings WHERE key = ?1"},
      {&store->upsert_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&store->remove_, "DELETE FROM settings WHERE key = ?1"},
      {&store->removeAll_, "DELETE FROM settings"},
      {&store->keys_, "SELECT key FROM settings"},
  };
  for (const auto& [target, sql] : statements)
    if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr)) != SQLITE_OK)
      return fail(rc);
  std::string mode;
  if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  result.store = std::move(store);
  return result;
}

SqliteStore::SqliteStore(fs::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

SqliteStore::~SqliteStore() {
  for (sqlite3_stmt* st : {select_, upsert_, remove_, removeAll_, keys_}) sqlite3_finalize(st);
  sqlite3_close(db_);
}

SqliteStore::Value SqliteStore::Read(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  StatementUse use(select_);
  use.BindText(1, key);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) {
    // Once per store: reads come every frame, and the default answers them all the same.
    if (!readFailureLogged_)
      Log::Error("settings: could not read \"" + std::string(key) + "\" from " + Quoted(file_) + ": " +
                 sqlite3_errmsg(db_) + " (further read failures are not logged)");
    readFailureLogged_ = true;
    return {};
  }
  switch (sqlite3_column_type(select_, 0)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(select_, 0);
      return static_cast<int>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
    case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(select_, 0));
    // SQLite stores a NaN real as NULL, and only a float write can put one there.
    case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
    default: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select_, 0));
      return std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
    }
  }
}

void SqliteStore::Write(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  const bool remove = std::holds_alternative<std::monostate>(value);
  sqlite3_stmt* st = remove ? remove_ : upsert_;
  int rc = 0;
  std::string error;
  {
    StatementUse use(st);
    use.BindText(1, key);
    if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(st, 2, *i);
    if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(st, 2, static_cast<double>(*f));
    if (const std::string* s = std::get_if<std::string>(&value)) use.BindText(2, *s);
    rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  }
  if (rc == SQLITE_DONE) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    return;
  }
  Log::Error("settings: could not " + std::string(remove ? "delete" : "save") + " \"" + std::string(key) +
             "\" in " + Quoted(file_) + ": " + error);
  unsaved_.insert_or_assign(std::string(key), std::move(value));
}

bool SqliteStore::HasKey(std::string_view key) const {
  return !std::holds_alternative<std::monostate>(Read(key));
}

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

void SqliteStore::SetInt(std::string_view key, int value) { Write(key, value); }
void SqliteStore::SetFloat(std::string_view key, float value) { Write(key, value); }
void SqliteStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }
void SqliteStore::DeleteKey(std::string_view key) { Write(key, std::monostate{}); }

void SqliteStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  std::string error;
  {
    StatementUse use(removeAll_);
    if (sqlite3_step(removeAll_) == SQLITE_DONE) {
      unsaved_.clear();
      return;
    }
    error = sqlite3_errmsg(db_);
  }
  Log::Error("settings: could not delete all keys in " + Quoted(file_) + ": " + error);
  // Hide what the file still holds for the rest of this run.
  for (auto& entry : unsaved_) entry.second = std::monostate{};
  StatementUse use(keys_);
  while (sqlite3_step(keys_) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(keys_, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(keys_, 0));
    unsaved_.insert_or_assign(std::string(k ? k : "", k ? size : 0), std::monostate{});
  }
}

std::unique_ptr<SettingsStore> OpenSettingsStore(const fs::path& dataDir, int busyTimeoutMs) {
  try {
    return OpenOrFallBack(dataDir, busyTimeoutMs);
  } catch (const std::exception& e) {
    Log::Error("settings could not be opened in " + Quoted(dataDir) + " (" + e.what() +
               "); settings are kept in memory for this run");
    return std::make_unique<MemoryStore>();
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
