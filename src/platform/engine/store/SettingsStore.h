// The key-value settings store: ints, floats and strings under string keys. Reads never
// fail (a default answers). A write (set or delete) answers whether it was saved: for a file
// store, true once it is durable in the file; false when it is kept in memory for this run
// only, in which case the store has logged why. Either way the store answers with the new
// value for the rest of the run, so callers may ignore the answer.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;
};

// In memory: for tests, where every write answers true (memory is all it promises), and as
// the stand-in for a settings file that cannot be written, where every write answers false
// (nothing outlives the run).
class MemoryStore : public SettingsStore {
 public:
  MemoryStore() = default;
  explicit MemoryStore(bool writesAreSaved) : saved_(writesAreSaved) {}

  bool HasKey(std::string_view key) const override { return values_.count(std::string(key)) > 0; }
  int GetInt(std::string_view key, int d = 0) const override { return Get<int>(key, d); }
  float GetFloat(std::string_view key, float d = 0) const override { return Get<float>(key, d); }
  std::string GetString(std::string_view key, std::string_view d = {}) const override {
    return Get<std::string>(key, std::string(d));
  }
  bool SetInt(std::string_view key, int v) override {
    values_[std::string(key)] = v;
    return saved_;
  }
  bool SetFloat(std::string_view key, float v) override {
    values_[std::string(key)] = v;
    return saved_;
  }
  bool SetString(std::string_view key, std::string_view v) override {
    values_[std::string(key)] = std::string(v);
    return saved_;
  }
  bool DeleteKey(std::string_view key) override {
    values_.erase(std::string(key));
    return saved_;
  }
  bool DeleteAll() override {
    values_.clear();
    return saved_;
  }

 private:
  // A key read as another type than it was written answers the default, as a file store does.
  template <class T>
  T Get(std::string_view key, T d) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return d;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return d;
  }
  std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
  bool saved_ = true;
};

}  // namespace engine
