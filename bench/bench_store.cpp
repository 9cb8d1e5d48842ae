// Cost of opening the settings store, of one settings write and of one read in the SQLite
// store on the local disk. Each write is its own durable transaction, so SetInt is bounded by
// the file system's sync (and every sixteenth page or so by a checkpoint folding the
// write-ahead log into the file); its `wal_bytes` counter is the largest the log grew.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/engine/store/SqliteStore.h"

namespace {
namespace fs = std::filesystem;

// A fresh data folder for one benchmark, removed afterwards.
struct TempStore {
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "bench-store-XXXXXX").string();
    dir = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path() / "bench-store";
    store = engine::OpenSettingsStore(dir);
  }
  ~TempStore() {
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::unique_ptr<engine::SettingsStore> store;
};

void BM_SetInt(benchmark::State& state) {
  TempStore t;
  const fs::path wal = t.dir / "settings.db-wal";
  std::uintmax_t largest = 0;
  int i = 0;
  for (auto _ : state) {
    t.store->SetInt("key" + std::to_string(i % 64), i);
    ++i;
    if (i % 16 == 0) {
      state.PauseTiming();
      std::error_code ec;
      const std::uintmax_t size = fs::file_size(wal, ec);
      if (!ec) largest = std::max(largest, size);
      state.ResumeTiming();
    }
  }
  state.counters["wal_bytes"] = static_cast<double>(largest);
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
  TempStore t;
  for (int i = 0; i < 64; ++i) t.store->SetInt("key" + std::to_string(i), i);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.store->GetInt("key" + std::to_string(i % 64)));
    ++i;
  }
}
BENCHMARK(BM_GetInt);

// Opening a store of the app's size (the integrity check reads every page) and closing it.
void BM_OpenAndClose(benchmark::State& state) {
  TempStore t;
  for (int i = 0; i < 64; ++i) t.store->SetInt("key" + std::to_string(i), i);
  t.store.reset();
  for (auto _ : state) benchmark::DoNotOptimize(engine::OpenSettingsStore(t.dir));
}
BENCHMARK(BM_OpenAndClose);

}  // namespace

BENCHMARK_MAIN();
