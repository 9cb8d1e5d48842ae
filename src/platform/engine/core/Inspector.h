// What a component tells a test tool or the overlay about itself: an ordered list of key and
// value pairs. Cheap to fill and only filled on request (dumps, the overlay), never per frame.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

class Inspector {
 public:
  using Value = std::variant<bool, int, float, std::string, Vec2, Vec3, Color, Rect>;
  struct Entry {
    std::string key;
    Value value;
  };

  void Add(std::string key, bool v) { entries_.push_back({std::move(key), v}); }
  void Add(std::string key, int v) { entries_.push_back({std::move(key), v}); }
  void Add(std::string key, float v) { entries_.push_back({std::move(key), v}); }
  void Add(std::string key, std::string v) { entries_.push_back({std::move(key), std::move(v)}); }
  void Add(std::string key, const char* v) { Add(std::move(key), std::string(v)); }
  void Add(std::string key, Vec2 v) { entries_.push_back({std::move(key), v}); }
  void Add(std::string key, Vec3 v) { entries_.push_back({std::move(key), v}); }
  void Add(std::string key, Color v) { entries_.push_back({std::move(key), v}); }
  void Add(std::string key, Rect v) { entries_.push_back({std::move(key), v}); }

  const std::vector<Entry>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

  // One line for a person: "true", "12", "0.5", "(1, 2)", "#3a6ea5ff", "[x 10 y 20 w 30 h 40]".
  static std::string ToText(const Value& value);

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
