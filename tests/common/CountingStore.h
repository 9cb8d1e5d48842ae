// A memory store that counts and lists its writes, so "writes nothing" and "writes these keys"
// are checkable in the progress tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/store/SettingsStore.h"

namespace app {

class CountingStore : public engine::MemoryStore {
 public:
  int writes = 0;
  std::vector<std::string> keys;
  bool SetInt(std::string_view k, int v) override {
    ++writes;
    keys.emplace_back(k);
    return MemoryStore::SetInt(k, v);
  }
  bool SetFloat(std::string_view k, float v) override {
    ++writes;
    keys.emplace_back(k);
    return MemoryStore::SetFloat(k, v);
  }
};

}  // namespace app
