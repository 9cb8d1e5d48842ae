// One JSON config file of assets/config, read field by field: every problem (a missing or
// malformed file, a wrong type, an unknown or missing field) is one error line naming the file
// and the JSON pointer, and the caller keeps its default there. Leans on nlohmann-json.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace app {

class ConfigFile;

// A view of one JSON object in a config file. Each getter marks its key as known; a key that
// is present with the wrong type logs (saying `fallback`, what the caller does instead) and
// leaves `out` as it was. Valid while its file lives.
class ConfigObject {
 public:
  ConfigObject(const ConfigFile& file, const nlohmann::json* object, nlohmann::json::json_pointer at,
               std::string_view fallback);

  // False when the file had no usable object here (missing file, wrong type...).
  bool Exists() const { return object_ != nullptr; }
  const nlohmann::json::json_pointer& At() const { return at_; }
  bool Has(std::string_view key) const { return object_ && object_->contains(key); }
  // Logs each of `keys` that is absent; true when all are present.
  bool Require(std::initializer_list<std::string_view> keys) const;

  // True when the key was present with the right type and `out` was set.
  bool Bool(std::string_view key, bool& out);
  bool Int(std::string_view key, int& out);
  bool String(std::string_view key, std::string& out);
  // The array or object under `key`, or null (absent, or wrongly typed and logged).
  const nlohmann::json* Array(std::string_view key);
  ConfigObject Object(std::string_view key);

  // Logs every key that no getter asked for.
  void RejectUnknown() const;

 private:
  const nlohmann::json* Field(std::string_view key, bool (nlohmann::json::*is)() const noexcept,
                              std::string_view typeName);

  const ConfigFile* file_;
  const nlohmann::json* object_;
  nlohmann::json::json_pointer at_;
  std::string fallback_;
  std::set<std::string, std::less<>> known_;
};

class ConfigFile {
 public:
  // Loads `path` ("config/stats.json") through the resources. A missing or malformed file
  // (a number beyond double's range included), or one whose top is not an object, logs one
  // error naming the place and reads as empty.
  ConfigFile(const engine::Resources& resources, std::string path);
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  const std::string& Path() const { return path_; }
  ConfigObject Root() const;

  // "Файл настроек <b>path</b>, <b>/place</b>: problem; fallback".
  void Error(const nlohmann::json::json_pointer& at, std::string_view problem, std::string_view fallback) const;
  // Checks that `value` has the type `is` tests for; logs and answers false if not.
  bool Expect(const nlohmann::json& value, const nlohmann::json::json_pointer& at,
              bool (nlohmann::json::*is)() const noexcept, std::string_view typeName, std::string_view fallback) const;

  // Calls `visit(ConfigObject&, index)` for each element of the array `rows` found at `at`;
  // an element that is not an object is logged and skipped.
  template <class Visit>
  void ForEachObject(const nlohmann::json& rows, const nlohmann::json::json_pointer& at, Visit visit) const;

  static constexpr std::string_view kDefault = "взято значение по умолчанию";
  static constexpr std::string_view kDefaults = "взяты значения по умолчанию";
  static constexpr std::string_view kRowSkipped = "строка пропущена";

 private:
  std::string path_;
  nlohmann::json root_;
  bool loaded_ = false;
};

template <class Visit>
void ConfigFile::ForEachObject(const nlohmann::json& rows, const nlohmann::json::json_pointer& at, Visit visit) const {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!Expect(rows[i], at / i, &nlohmann::json::is_object, "object", kRowSkipped)) continue;
    ConfigObject row(*this, &rows[i], at / i, kRowSkipped);
    visit(row, i);
    row.RejectUnknown();
  }
}

}  // namespace app
