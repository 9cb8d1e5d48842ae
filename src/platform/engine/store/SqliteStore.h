// The settings store in an SQLite file, and how the app finds and opens its settings: the
// data folder, a bad file set aside, memory when nothing can be written. Leans on libsqlite3
// and engine::Log.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/store/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One key per row; every write is its own transaction, durable when the call returns. Reads
// go to the file each time, so another process sharing it is seen at once; a busy timeout
// queues writers of several processes instead of failing them. Never throws: a failed write
// logs an error and the value stays readable from this object until a later write of the key.
// Safe to use from several threads.
class SqliteStore : public SettingsStore {
 public:
  struct OpenResult {
    std::unique_ptr<SqliteStore> store;  // null on failure
    std::string error;                   // why it failed
    bool fileIsBad = false;              // the file's contents are at fault, not a lock or I/O
  };
  // Opens or creates `file` and checks it is a sound settings database before writing to
  // it. Logs nothing: the caller decides what a failure means.
  static OpenResult Open(const std::filesystem::path& file, int busyTimeoutMs = 5000);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::filesystem::path& File() const { return file_; }

  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  // A stored value; monostate is a key known to be absent.
  using Value = std::variant<std::monostate, int, float, std::string>;

  SqliteStore(std::filesystem::path file, sqlite3* db);
  Value Read(std::string_view key) const;
  void Write(std::string_view key, Value value);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  sqlite3_stmt* keys_ = nullptr;
  mutable std::mutex mutex_;
  mutable bool readFailureLogged_ = false;
  // Writes that did not reach the file; they win over it for the rest of this run.
  std::map<std::string, Value, std::less<>> unsaved_;
};

// "settings.db" in `dataDir` (created when missing). A file that is not a sound settings
// database is renamed aside with an error in the log and a new one started; a folder that
// cannot be written gives a MemoryStore with a warning, and so does a sound file that stays
// locked or fails to read (it is left as it is). Never null, never throws.
std::unique_ptr<SettingsStore> OpenSettingsStore(const std::filesystem::path& dataDir, int busyTimeoutMs = 5000);

// $XDG_DATA_HOME/lighter, else $HOME/.local/share/lighter, else a folder in the temp dir.
std::filesystem::path DefaultDataDir();

}  // namespace engine
