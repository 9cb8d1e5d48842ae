// The settings store in an SQLite file, and how the app finds and opens its settings: the
// data folder, a damaged file set aside with what it still holds carried over, a read-only
// file read into memory, memory when nothing can be read or written. Leans on libsqlite3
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

namespace engine {

// One key per row; every write is its own transaction, durable when the call returns (and
// then answers true). Reads go to the file each time, so another process sharing it is seen
// at once; a busy timeout queues writers of several processes instead of failing them. The
// write-ahead log is checkpointed every few writes and kept small. Never throws.
//
// A write that fails answers false and its value stays readable from this object for the rest
// of the run (until a later write of the key lands); an error is logged once per run of
// failures. A file found damaged by any read or write (SQLite reports it corrupt or not a
// database) is set aside, with its journal, as `<file>.corrupt-<unix time>`; every setting
// still readable from it is carried into a new file at the same path, and the call is retried
// there. If that cannot be done the store keeps everything in memory for the rest of the run.
// Safe to use from several threads.
class SqliteStore : public SettingsStore {
 public:
  // A stored value; monostate is a key known to be absent.
  using Value = std::variant<std::monostate, int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  struct OpenResult {
    std::unique_ptr<SqliteStore> store;  // null on failure
    std::string error;                   // why it failed
    bool fileIsBad = false;              // the file's contents are at fault, not a lock or I/O
    bool readOnly = false;               // the file can only be read (see ReadWithoutWriting)
    Values readable;                     // when fileIsBad: the settings that could still be read
  };
  // Opens or creates `file` and checks it is a sound settings database (a full integrity
  // check: the file is small) before writing to it. Logs nothing: the caller decides what a
  // failure means.
  static OpenResult Open(const std::filesystem::path& file, int busyTimeoutMs = 5000);

  // Every setting that can be read from `file` without writing to it or beside it (a folder
  // or file that cannot be written), reading around damage where it can. Null with `error`
  // when the file cannot be read at all.
  static std::optional<Values> ReadWithoutWriting(const std::filesystem::path& file, std::string& error);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::filesystem::path& File() const { return file_; }
  // Whether the store has given up on its file and keeps every value in memory for this run.
  bool InMemoryOnly() const;

  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  bool SetInt(std::string_view key, int value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

  // Writes all of `values` in one transaction (absent ones are skipped); how settings read
  // from a damaged file reach a new one. False, with nothing written, on failure.
  bool WriteAll(const Values& values);

 private:
  struct Connection;  // the database handle and its prepared statements

  SqliteStore(std::filesystem::path file, int busyTimeoutMs, std::unique_ptr<Connection> connection);
  Value Read(std::string_view key) const;
  bool Write(std::string_view key, Value value);
  // A write failed with `error`: logs it unless this run of failures already has been.
  void ReportWriteFailure(const std::string& what, const std::string& error);
  // With mutex_ held, after a statement found the file damaged while doing `what`: sets the
  // file aside and moves to a new one holding what could be read, or else to memory. Const
  // because a read may find the damage; what it changes is mutable.
  void Recover(const std::string& what, const std::string& error) const;

  std::filesystem::path file_;
  int busyTimeoutMs_;
  mutable std::mutex mutex_;
  // Null once the store keeps to memory; then unsaved_ holds every value there is.
  mutable std::unique_ptr<Connection> connection_;
  // Writes that did not reach the file; they win over it for the rest of this run.
  mutable Values unsaved_;
  mutable int recoveries_ = 0;
  mutable bool readFailureLogged_ = false;
  bool writeFailureLogged_ = false;
};

// "settings.db" in `dataDir` (created when missing). Never null, never throws.
//  - A file that is not a sound settings database is renamed aside (with its journal) with an
//    error in the log, and a new one started holding every setting still readable from it.
//  - A folder or file that cannot be written gives a MemoryStore holding the settings read
//    from the file, with a warning; changes are kept for the run.
//  - An empty (0-byte) file is used as a new store, with a warning.
//  - A sound file that stays locked or fails to open gives an empty MemoryStore with an error
//    (the file is left as it is).
// Writes to any MemoryStore given here answer false.
std::unique_ptr<SettingsStore> OpenSettingsStore(const std::filesystem::path& dataDir, int busyTimeoutMs = 5000);

// $XDG_DATA_HOME/lighter, else $HOME/.local/share/lighter, else a folder in the temp dir.
std::filesystem::path DefaultDataDir();

}  // namespace engine
