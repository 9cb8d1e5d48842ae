// Fuzzes the settings store's values: a run of sets, deletes and reads with keys and values of
// arbitrary bytes, played on the SQLite store and on the in-memory one, which must answer the
// same. Leans on engine::SqliteStore, engine::MemoryStore and libFuzzer's FuzzedDataProvider.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/engine/store/SqliteStore.h"

namespace {

engine::SqliteStore& Store() {
  static const std::unique_ptr<engine::SqliteStore> store = [] {
    auto opened = engine::SqliteStore::Open(fuzz::ScratchDir() / "settings.db");
    fuzz::Check(opened.store != nullptr, "a fresh settings file opens");
    return std::move(opened.store);
  }();
  return *store;
}

// NaN is stored as NULL and comes back as a NaN, not the same bits.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void CheckKey(const engine::SettingsStore& model, const std::string& key) {
  const engine::SqliteStore& store = Store();
  fuzz::Check(store.HasKey(key) == model.HasKey(key), "HasKey agrees");
  fuzz::Check(store.GetInt(key, -7) == model.GetInt(key, -7), "GetInt agrees");
  fuzz::Check(Same(store.GetFloat(key, -7.5f), model.GetFloat(key, -7.5f)), "GetFloat agrees");
  fuzz::Check(store.GetString(key, "default") == model.GetString(key, "default"), "GetString agrees");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  Store();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  engine::SqliteStore& store = Store();
  store.DeleteAll();
  engine::MemoryStore model;
  // Each write is a transaction on disk: a few operations an input keep the runs quick.
  for (int op = 0; op < 12 && in.remaining_bytes() > 0; ++op) {
    const std::string key = in.ConsumeRandomLengthString(64);
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 0: {
        const int v = in.ConsumeIntegral<int>();
        store.SetInt(key, v);
        model.SetInt(key, v);
        break;
      }
      case 1: {
        // Any bits: NaNs, infinities and subnormals too.
        const auto v = std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>());
        store.SetFloat(key, v);
        model.SetFloat(key, v);
        break;
      }
      case 2: {
        const std::string v = in.ConsumeRandomLengthString(256);
        store.SetString(key, v);
        model.SetString(key, v);
        break;
      }
      case 3:
        store.DeleteKey(key);
        model.DeleteKey(key);
        break;
      case 4:
        if (in.ConsumeBool()) {
          store.DeleteAll();
          model.DeleteAll();
        }
        break;
      default: break;  // a read only
    }
    CheckKey(model, key);
  }
  return 0;
}
