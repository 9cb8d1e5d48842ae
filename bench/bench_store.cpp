// Cost of one settings write and one read in the SQLite store on the local disk; each write
// is its own durable transaction, so SetInt is bounded by the file system's sync.
#include <benchmark/benchmark.h>
#include <unistd.h>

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
  int i = 0;
  for (auto _ : state) {
    t.store->SetInt("key" + std::to_string(i % 64), i);
    ++i;
  }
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

}  // namespace

BENCHMARK_MAIN();
